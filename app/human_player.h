// The human-limited player of a level (--autoplay=human). It plays through the
// controls a person uses: the look input a drag gives, the zoom slider and the
// fire button pressed and released through the UI pointer (the fire key where
// the level shows no button). It has a person's limits:
// - it sees only what the screen shows: a target counts as seen while the
//   player can act (no panel, cut scene or pause holds the screen), its point
//   projects onto the screen and nothing stands between the eye and it; a
//   target off screen is known by its edge marker only, and is turned to;
// - it reacts no sooner than kReactionSeconds after a target comes into view
//   or control returns;
// - it turns at most kTurnDegreesPerSecond at 0X, and less through the scope,
//   in proportion to the field of view;
// - its settled aim misses the aim point by a random error of about a quarter
//   of a head's width at the target's range, drawn anew for every shot, and it
//   fires only once its aim has settled on that point, with the crosshair on
//   the target;
// - it learns the slider by looking: it reads the field of view a slider value
//   gives and sets the value that frames the target, whichever way the
//   slider runs;
// - with no target on screen or marked, it looks round the view's limits.
// Its random draws come from a generator of its own seeded by the run's seed,
// so a run repeats exactly and the game's own draws are untouched. Its clocks
// are real (unscaled) time, as a person's are.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>

#include "app/scene_find.h"
#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"

class EnemyHealthManager;
class FPSInputController;
class GameManager;

namespace app {

class HumanPlayer {
 public:
  static constexpr double kReactionSeconds = 0.35;
  static constexpr float kTurnDegreesPerSecond = 120.f;  // at 0X

  HumanPlayer(engine::Runtime& runtime, unsigned long long seed);

  // One frame of play in a level, run after the frame's late phase: what it
  // feeds acts in the next frame.
  void Play();
  // A scene was loaded: what it saw belongs to the last one.
  void NewScene();

 private:
  struct Seen {
    double since = 0.0;       // unscaled time it came into view
    int frame = 0;            // the frame it was last seen in
  };
  // With no target known, looks round: the scope lowered, the view swept
  // across the look limits.
  void Scan(FPSInputController& input, float dt);
  // Notes which enemies are in view now.
  void Look(double now);
  // In view: on the screen, in front, and nothing between the eye and `point`.
  bool InView(const EnemyHealthManager& character, const engine::Vec3& point) const;
  // The enemy to deal with next: one in view, the urgent first, then the
  // nearest to the crosshair; else one known by its marker.
  EnemyHealthManager* ChooseTarget();
  // The point aimed at on `target`, with this shot's error.
  engine::Vec3 AimPoint(const EnemyHealthManager& target) const;
  // Turns toward `point` at a person's rate; returns the angle left (degrees).
  float TurnToward(const FPSInputController& input, const engine::Vec3& point, float dt);
  // Sets the zoom for `target` through the slider; true when the view is settled at it.
  bool Zoom(FPSInputController& input, float distance, float aimError);
  // Presses the slider where its value is `value`.
  void SetSlider(FPSInputController& input, float value);
  // The slider value that gives about `fieldOfView`, from what it has seen.
  float ValueFor(float fieldOfView, float minValue, float maxValue) const;
  void PressFire(FPSInputController& input);
  void ReleaseFire();
  // Draws this shot's aim error, in metres at the target.
  void NewAimError(const EnemyHealthManager& target);
  // Forgets the aim: a new target or control lost.
  void ResetAim();

  engine::Runtime& runtime_;
  std::mt19937_64 random_;
  SceneFind<FPSInputController> input_;
  SceneFindAll<EnemyHealthManager> characters_;

  std::optional<double> controlSince_;  // when control last came back
  std::map<uint64_t, Seen> seen_;  // by the character's handle serial
  engine::Ref<EnemyHealthManager> target_;
  engine::Vec2 aimError_{0.f};  // metres right and up of the aim point, this shot's
  bool aimErrorDrawn_ = false;
  std::optional<engine::Vec2> lastWant_;  // the aim point's angles last frame
  engine::Vec2 wantRate_{0.f};            // and how fast they move, degrees per second
  double settledSince_ = -1.0;
  // The slider as seen: value → settled field of view.
  std::map<float, float> fieldOfViewAt_;
  float lastFieldOfView_ = 0.f;
  int steadyFieldOfViewFrames_ = 0;
  std::optional<float> pendingValue_;  // a value set, whose field of view is not read yet
  int zoomTries_ = 0;
  bool scanRight_ = true;
  bool fireHeld_ = false;
  bool fireByKey_ = false;
  engine::Vec2 firePixel_{0.f};
  double firePressedAt_ = 0.0;
};

}  // namespace app
