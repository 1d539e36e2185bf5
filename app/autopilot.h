// The autopilot: plays the gameplay scene through the same inputs a player
// uses. It drags the zoom slider through the UI pointer, turns the view with
// the look axes and fires with "Fire1" once the crosshair sits on its target.
// Play aims at the enemies still standing (at the head when the level demands
// head shots, else at the chest), those who would flee or kill first, then the
// nearest; blunder aims at a bystander instead, so it needs a level that has
// one (LevelHasBystander); idle fires one shot into the air (none on a fixed
// view) and then does nothing, so the alerted enemies play the level out.
// From launch it accepts the terms on the consent screen and goes through the
// menus as a player would (autopilot_menus.cpp): it takes the welcome gift,
// buys the next gun and an upgrade when the coins allow, plays the newest
// unlocked level and, at a level's end, goes back to the menu for the next
// while fewer than `levels` levels have ended; after the last it stays on the
// level's result panel.
// It closes an ad card with the card's close button.
// Like a player it waits out cut scenes, presses through the objective panel
// (waiting out the typing of the centre panel) and looks for a moment before
// it acts. It runs after each
// frame's late phase and feeds the next frame.
// Human goes through the menus and panels the same way, but presses a button
// only once it has been wanted for a person's reaction time, and plays each
// level as the human-limited player (human_player.h).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/human_player.h"
#include "app/level_tally.h"
#include "app/scene_find.h"
#include "core/level_layout.h"
#include "platform/engine/base/math.h"
#include "platform/engine/objects/runtime.h"

class CutSceneManager;
class EnemyHealthManager;
class Level2CutScene;
class FPSInputController;
class GunsUpgrade;
class MainMenu;
class UserConsentManager;
class StoreSelection;

namespace engine {
class Slider;
}

namespace app {

enum class AutopilotStyle { Play, Blunder, Idle, Human };

// True when the level places a bystander, the character a blunder shoots.
bool LevelHasBystander(const LevelLayout& layout);

class Autopilot : public engine::System {
 public:
  Autopilot(engine::Runtime& runtime, AutopilotStyle style, int levels = 1, unsigned long long seed = 1);
  void OnAfterLateFrame() override;
  // Gathers the scene's characters and cut scenes while the load is still on.
  void OnSceneLoaded() override;

 private:
  std::optional<engine::Vec3> AimPoint() const;
  // A cut scene has the player out of play: the cut-scene manager plays one, or an in-play cut scene runs.
  bool CutSceneShowing();
  // A point high in the air ahead of the player.
  std::optional<engine::Vec3> SkyPoint() const;
  // Waits out or presses through a showing objective panel; true while one shows.
  bool PassObjectivePanel();
  // Presses the accept button of a showing terms panel; true while one shows.
  bool AcceptTerms();
  // Presses the close button of a showing ad card; true when one showed.
  bool CloseAdCard();
  // Takes the next step through the main menu; true while in the menu.
  bool DriveMenus();
  // One press in the store: the next gun when affordable, the best owned gun, the upgrades, then on.
  void PressInStore(StoreSelection& store, int coins);
  // One press on the upgrade screen: an affordable next level of one kind, then back.
  void PressInUpgradeScreen(GunsUpgrade& screen, int coins);
  // Leaves a level's complete or fail panel for the menu; true while one shows.
  bool LeaveResultPanel();
  // Presses and releases the pointer at the centre of `object`'s rectangle
  // (the human style only once it has wanted that press for its reaction
  // time); true when it pressed.
  bool Click(engine::SceneObject& object);
  // For the human style: true once the press of `what` has been wanted since
  // a reaction time ago; a press asked for anew restarts the wait.
  bool Reacted(const void* what);
  // Presses the zoom slider where its value is the aiming zoom.
  void ZoomIn(engine::Slider& slider);
  // Turns toward `point`; true when the view is on it.
  bool TurnToward(const FPSInputController& input, const engine::Vec3& point);

  engine::Runtime& runtime_;
  AutopilotStyle style_;
  std::unique_ptr<HumanPlayer> human_;  // the human style's play in a level
  const void* wantedPress_ = nullptr;
  double wantedSince_ = 0.0;
  int levels_;
  LevelTally tally_;  // the levels that have ended
  int resultSeenInScene_ = -1;  // the scene load whose result panel was first seen
  bool fireHeld_ = false;
  int steadyFrames_ = 0;
  bool idleShotFired_ = false;
  // What this visit of the main menu has done; a new visit starts afresh.
  struct MenuVisit {
    int sceneId = -1;
    bool gunPurchaseTried = false;
    bool upgradeTried = false;
    int upgradeTab = 0;  // the next tab of the upgrade screen to look at
    bool shopped = false;  // the store was left for the level selection
  };
  MenuVisit visit_;
  // The characters, gathered once per scene load (they are built with the level).
  mutable SceneFindAll<EnemyHealthManager> characters_;
  // What it reads every frame, without a search of the scene each time.
  mutable SceneFind<FPSInputController> input_;
  SceneFind<MainMenu> menu_;
  SceneFind<UserConsentManager> consent_;
  SceneFind<CutSceneManager> cutSceneManager_;
  SceneFindAll<Level2CutScene> inPlayCutScenes_;
};

}  // namespace app
