/*
 * Plays the game by feeding input events, one decision per frame. OnAfterLateFrame is a chain of
 * early returns: it releases a held trigger, then deals with ad cards, terms, menus and panels,
 * and only then plays the level. In a level it zooms, picks a point, turns toward it over several
 * frames and fires once the view has been on it long enough. The steady-frame count and the
 * held-trigger flag carry the state from one frame to the next.
 */
#include "app/autopilot.h"

#include <algorithm>
#include <cmath>

#include "app/aim_points.h"
#include "core/game_manager.h"
#include "core/game_play_objective_handler.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui.h"
#include "platform/input_feed.h"
#include "weapons/fps_input_controller.h"
#include "world/cut_scene_manager.h"
#include "world/enemy_health_manager.h"
#include "world/level2_cut_scene.h"

namespace app {

namespace {

constexpr float kZoomValue = 20.f;          // the slider's value while aiming ("2X")
// Applied to yaw and pitch separately; at 100 m it is a miss of about 0.21 m on each.
constexpr float kAimToleranceDegrees = 0.12f;
// A cap per frame, not per second, so the turning speed follows the frame rate: 240 degrees a
// second at 60 frames.
constexpr float kMaxTurnPerFrame = 4.f;     // degrees
constexpr int kSteadyFramesBeforeShot = 6;
constexpr double kLookSeconds = 0.5;        // game seconds after the level starts before it acts
constexpr float kSkyPitchDegrees = 15.f;    // how far above the horizon the idle shot goes

}  // namespace

Autopilot::Autopilot(engine::Runtime& runtime, AutopilotStyle style, int levels, unsigned long long seed)
    : runtime_(runtime), style_(style), levels_(levels) {
  if (style == AutopilotStyle::Human) human_ = std::make_unique<HumanPlayer>(runtime, seed);
}

bool LevelHasBystander(const LevelLayout& layout) {
  return std::any_of(layout.characters.begin(), layout.characters.end(),
                     [](const CharacterContent& character) { return character.kind == CivilianType::LOCAL; });
}

std::optional<engine::Vec3> Autopilot::AimPoint() const {
  GameManager* gm = GameManager::Instance();
  const CivilianType wanted = style_ == AutopilotStyle::Play ? CivilianType::ENEMEY : CivilianType::LOCAL;
  const engine::Vec3 eye = engine::Camera::Main(runtime_) ? engine::Camera::Main(runtime_)->transform().position() : engine::Vec3{0.f};
  const EnemyHealthManager* best = nullptr;
  bool bestUrgent = false;
  float bestDistance = 1e30f;
  characters_.ForEachActive(runtime_, [&](const EnemyHealthManager& character) {
    if (character.m_Health <= 0 || character.civilianType != wanted) return;
    const bool urgent = style_ == AutopilotStyle::Play && IsUrgent(character);
    const float distance = glm::distance(character.transform().position(), eye);
    // Urgency outranks distance: an urgent enemy at 60 m replaces a calm one at 10 m, and only a
    // nearer urgent one at, say, 40 m replaces that. For blunder, urgent is false throughout, so
    // distance alone decides.
    if ((urgent && !bestUrgent) || (urgent == bestUrgent && distance < bestDistance)) {
      bestUrgent = urgent;
      bestDistance = distance;
      best = &character;
    }
  });
  if (!best) return std::nullopt;
  // A bystander's arms hang in front of its body; its head is clear.
  bool head = style_ == AutopilotStyle::Blunder || (gm && gm->canTakeAllHeadShots);
  return BonePoint(*best, head ? engine::HumanoidBone::Head : engine::HumanoidBone::Spine);
}

void Autopilot::OnSceneLoaded() {
  characters_.Refresh(runtime_);
  inPlayCutScenes_.Refresh(runtime_);
  if (human_) human_->NewScene();
  // The pointer is only an identity for the wait; after a load a new object could have the same
  // address and inherit an old wait.
  wantedPress_ = nullptr;
}

bool Autopilot::CutSceneShowing() {
  if (CutSceneManager* manager = cutSceneManager_.Get(runtime_); manager && manager->isPlaying()) return true;
  return inPlayCutScenes_.Any(runtime_, [](const Level2CutScene& c) { return c.inCutScene(); });
}

std::optional<engine::Vec3> Autopilot::SkyPoint() const {
  auto* input = input_.Get(runtime_);
  engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!input || !input->FPSmotor || !camera) return std::nullopt;
  engine::Vec3 ahead = input->FPSmotor->transform().forward();
  ahead.y = 0.f;
  // Looking straight up or down leaves almost nothing once y is dropped, and normalizing that
  // would divide by about zero.
  if (glm::length(ahead) < 1e-4f) ahead = engine::Vec3{0.f, 0.f, 1.f};
  const float pitch = glm::radians(kSkyPitchDegrees);
  // The cosine and sine keep the direction at length 1: 100 units along it lie about 96.6 ahead
  // and 25.9 up.
  const engine::Vec3 direction = glm::normalize(ahead) * std::cos(pitch) + engine::Vec3{0.f, std::sin(pitch), 0.f};
  return camera->transform().position() + direction * 100.f;
}

bool Autopilot::PassObjectivePanel() {
  GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance();
  if (!objective) return false;
  if (objective->leftSidePanel && objective->leftSidePanel->activeInHierarchy()) {
    if (auto* start = objective->leftSidePanel->GetComponentInChildren<engine::Button>()) Click(start->object());
    return true;
  }
  if (!objective->parent || !objective->parent->activeInHierarchy()) return false;
  // While the start button is still hidden nothing is pressed, but the panel still counts as
  // showing, so the caller does no aiming behind it.
  if (objective->startButton && objective->startButton->activeInHierarchy()) Click(*objective->startButton);
  return true;
}

bool Autopilot::Reacted(const void* what) {
  // Unscaled time, so the wait also runs out while the game is paused or slowed.
  const double now = runtime_.time().unscaledTime;
  if (what != wantedPress_) {
    wantedPress_ = what;
    wantedSince_ = now;
  }
  if (now - wantedSince_ < HumanPlayer::kReactionSeconds) return false;
  wantedPress_ = nullptr;  // pressed: the next press waits afresh
  return true;
}

bool Autopilot::Click(engine::SceneObject& object) {
  if (style_ == AutopilotStyle::Human && !Reacted(&object)) return false;
  engine::Vec2 pixel = runtime_.screen().ToScreen(engine::RectTransform::Of(object).worldRect().center());
  runtime_.system<engine::InputFeed>().Click(pixel);
  return true;
}

void Autopilot::ZoomIn(engine::Slider& slider) {
  auto& rect = engine::RectTransform::Of(slider.object());
  engine::Rect area = rect.worldRect();
  // The fraction of the track from its lower end: a slider from 0 to 80 gives 20 / 80 = 0.25, a
  // quarter of the way up. The slider's range must not be empty.
  float t = (kZoomValue - slider.minValue()) / (slider.maxValue() - slider.minValue());
  engine::Vec2 point{area.center().x, area.min.y + t * area.size().y};
  runtime_.system<engine::InputFeed>().Click(runtime_.screen().ToScreen(point));
}

bool Autopilot::TurnToward(const FPSInputController& input, const engine::Vec3& point) {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!input.FPSmotor || !camera) return false;
  const engine::FirstPersonController& controller = *input.FPSmotor;
  const engine::Quat body = controller.transform().rotation();
  const engine::Transform& eye = camera->transform();
  engine::Vec2 want = ViewAngles(body, point - eye.position());
  // Both angles are taken in the body's frame, so their difference is what the look input still
  // has to turn.
  engine::Vec2 have = ViewAngles(body, eye.forward());
  float yawError = engine::WrapAngle(want.x - have.x);
  float pitchError = want.y - have.y;
  if (std::abs(yawError) < kAimToleranceDegrees && std::abs(pitchError) < kAimToleranceDegrees) return true;
  if (input.canNotAim) return true;  // the view is fixed; the level puts the target ahead
  // A yaw error of 10 degrees is worked off as 4, 4 and 2 if the view follows the input exactly.
  float yawStep = std::clamp(yawError, -kMaxTurnPerFrame, kMaxTurnPerFrame);
  float pitchStep = std::clamp(pitchError, -kMaxTurnPerFrame, kMaxTurnPerFrame);
  const engine::Vec2 axes = LookAxesFor(input, {yawStep, pitchStep});
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.SetAxis(engine::input_names::kMouseX, axes.x);
  feed.SetAxis(engine::input_names::kMouseY, axes.y);
  return false;
}

void Autopilot::OnAfterLateFrame() {
  auto& feed = runtime_.system<engine::InputFeed>();
  // A press lasts from one call to the next. The release takes that frame for itself, so no other
  // input from here goes with it.
  if (fireHeld_) {
    feed.Release(engine::input_names::kFire1);
    fireHeld_ = false;
    return;
  }
  // The order matters: each of these claims the frame while its screen shows, so nothing behind it
  // is pressed and no shot is fired.
  if (CloseAdCard()) return;
  if (AcceptTerms()) return;
  if (DriveMenus()) return;
  if (LeaveResultPanel()) return;
  if (PassObjectivePanel()) return;
  if (human_) {
    human_->Play();
    return;
  }
  GameManager* gm = GameManager::Instance();
  auto* input = input_.Get(runtime_);
  if (!gm || !gm->gameStarted || gm->isCompleted || !input || !input->slider) return;
  if (runtime_.time().time < kLookSeconds) return;
  // A cut scene is waited out, like a player watching it.
  if (CutSceneShowing() || input->isFiringBullet || input->isReloading || runtime_.time().timeScale < 0.99f) {
    steadyFrames_ = 0;
    return;
  }
  // Any zoom above 0 is kept. After the click the frame ends, and aiming starts once the slider
  // reports a value.
  if (input->slider->value() <= 0.f) {
    ZoomIn(*input->slider);
    return;
  }
  if (style_ == AutopilotStyle::Idle && idleShotFired_) return;
  // On a fixed view a shot can only go ahead, into the level: the idle player keeps still.
  if (style_ == AutopilotStyle::Idle && input->canNotAim) {
    idleShotFired_ = true;
    return;
  }
  std::optional<engine::Vec3> point = style_ == AutopilotStyle::Idle ? SkyPoint() : AimPoint();
  if (!point) return;
  if (!TurnToward(*input, *point)) {
    steadyFrames_ = 0;
    return;
  }
  // The sixth on-target frame fires. A frame that still had to turn, or one spent in a cut scene,
  // a bullet's flight, a reload or slowed time, sets the count back to 0.
  if (++steadyFrames_ < kSteadyFramesBeforeShot) return;
  feed.Press(engine::input_names::kFire1);
  fireHeld_ = true;
  steadyFrames_ = 0;
  if (style_ == AutopilotStyle::Idle) idleShotFired_ = true;
}

}  // namespace app
