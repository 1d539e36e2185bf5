#include "app/human_player.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "app/aim_points.h"
#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui.h"
#include "platform/input_feed.h"
#include "platform/offscreen_indicator.h"
#include "weapons/fps_input_controller.h"
#include "weapons/gun.h"
#include "world/enemy_health_manager.h"

namespace app {

namespace {

constexpr double kPressSeconds = 0.08;      // a tap on the fire button
constexpr double kSettleSeconds = 0.15;     // the aim holds still this long before the shot
constexpr float kTurnGain = 9.f;            // of the angle left, closed per second
constexpr float kAimErrorPerHeadWidth = 0.2f;  // spread of each axis; the mean miss is a quarter of a head
constexpr float kSettledPerHeadWidth = 0.1f;   // the aim has settled within this much of its point
constexpr float kFigureHeight = 1.8f;
constexpr float kFramedShare = 0.33f;       // of the screen's height the figure fills through the scope
constexpr float kZoomFromDegrees = 0.08f;   // of the view's width: close enough to the target to zoom in
constexpr float kLeaveScopeShare = 0.4f;    // of the field of view: the target is out of the scope
constexpr int kSteadyZoomFrames = 3;
constexpr float kSteadyZoomShare = 0.004f;  // of the field of view a frame: the zoom has all but stopped
constexpr int kMostZoomTries = 4;
constexpr float kScanDegreesPerSecond = 45.f;  // looking round for a target no marker shows
constexpr float kScanEdgeShare = 0.9f;         // of the look limits the look-round turns back at

float Length(const engine::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

uint64_t Key(const EnemyHealthManager& character) { return engine::Ref<const EnemyHealthManager>(&character).id().serial; }

Gun* CurrentGun(const FPSInputController& input) {
  return input.gunHanddle ? dynamic_cast<Gun*>(input.gunHanddle->currentGun()) : nullptr;
}

bool Shown(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }

}  // namespace

HumanPlayer::HumanPlayer(engine::Runtime& runtime, unsigned long long seed) : runtime_(runtime), random_(seed) {}

void HumanPlayer::NewScene() {
  characters_.Refresh(runtime_);
  controlSince_.reset();
  seen_.clear();
  target_ = {};
  ResetAim();
  fireHeld_ = false;
}

void HumanPlayer::ResetAim() {
  aimErrorDrawn_ = false;
  lastWant_.reset();
  wantRate_ = engine::Vec2{0.f};
  settledSince_ = -1.0;
  zoomTries_ = 0;
  pendingValue_.reset();
  steadyFieldOfViewFrames_ = 0;
}

void HumanPlayer::Play() {
  GameManager* gm = GameManager::Instance();
  FPSInputController* input = input_.Get(runtime_);
  engine::Camera* camera = engine::Camera::Main(runtime_);
  const double now = runtime_.time().unscaledTime;
  if (!gm || !input || !input->slider || !camera || !gm->PlayerCanAct()) {
    // Out of play: nothing is seen, and control must come back before it acts again.
    ReleaseFire();
    controlSince_.reset();
    seen_.clear();
    ResetAim();
    return;
  }
  if (!controlSince_) controlSince_ = now;
  Look(now);
  const float dt = runtime_.time().unscaledDeltaTime > 0.f ? runtime_.time().unscaledDeltaTime : 1.f / 60.f;
  if (now - *controlSince_ < kReactionSeconds) return;

  EnemyHealthManager* target = ChooseTarget();
  if (!target) {
    ReleaseFire();
    Scan(*input, dt);
    return;
  }
  if (target != target_.get()) {
    ReleaseFire();
    target_ = target;
    ResetAim();
    engine::Log::Info("HumanPlayer: at " + std::to_string(runtime_.time().time) + " s turns to " + target->object().name());
  }
  const float distance = glm::distance(camera->transform().position(), BonePoint(*target, engine::HumanoidBone::Spine));
  if (!aimErrorDrawn_) NewAimError(*target);
  const float left = input->canNotAim ? 0.f : TurnToward(*input, AimPoint(*target), dt);
  if (fireHeld_) {
    if (now - firePressedAt_ >= kPressSeconds) ReleaseFire();
    return;
  }
  // The bolt cycles: the view may turn on, the zoom and the shot wait.
  if (input->isFiringBullet || input->isReloading) return;
  const auto seen = seen_.find(Key(*target));
  if (seen == seen_.end() || seen->second.frame != runtime_.time().frameCount || now - seen->second.since < kReactionSeconds)
    return;
  if (!Zoom(*input, distance, left)) {
    settledSince_ = -1.0;
    return;
  }
  const float tolerance = glm::degrees(kSettledPerHeadWidth * HeadWidth(*target) / std::max(distance, 1.f));
  if (left > tolerance) {
    settledSince_ = -1.0;
    return;
  }
  if (settledSince_ < 0.0) settledSince_ = now;
  if (now - settledSince_ < kSettleSeconds) return;
  // The crosshair shows what it covers: the target, not a wall or a bystander before it.
  const Gun* gun = CurrentGun(*input);
  const std::optional<engine::RaycastHit> hit = gun ? gun->AimedHit() : std::nullopt;
  if (!hit || !hit->collider || hit->collider->object().GetComponentInParent<EnemyHealthManager>() != target) return;
  engine::Log::Info("HumanPlayer: at " + std::to_string(runtime_.time().time) + " s fires at " + target->object().name() + " " + std::to_string(distance) + " m away, field of view " +
                    std::to_string(camera->fieldOfView) + ", aim error " + std::to_string(aimError_.x) + ", " + std::to_string(aimError_.y) + " m");
  PressFire(*input);
}

void HumanPlayer::Scan(FPSInputController& input, float dt) {
  if (input.canNotAim || !input.FPSmotor) return;
  if (input.slider->value() > input.slider->minValue()) {
    if (!pendingValue_) SetSlider(input, input.slider->minValue());  // a wide view to look around in
    Zoom(input, 1.f, 0.f);  // reads the zoom settling
    return;
  }
  engine::Camera* camera = engine::Camera::Main(runtime_);
  const engine::FirstPersonController& controller = *input.FPSmotor;
  const engine::Vec2 have = ViewAngles(controller.transform().rotation(), camera->transform().forward());
  const float edge = kScanEdgeShare * (scanRight_ ? controller.maximumY : controller.minimumY);
  if (scanRight_ ? have.x >= edge : have.x <= edge) scanRight_ = !scanRight_;
  const engine::Vec2 step{(scanRight_ ? 1.f : -1.f) * kScanDegreesPerSecond * dt, std::clamp(-have.y, -1.f, 1.f) * kTurnGain * dt};
  const engine::Vec2 axes = LookAxesFor(input, step);
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.SetAxis(engine::input_names::kMouseX, axes.x);
  feed.SetAxis(engine::input_names::kMouseY, axes.y);
}

void HumanPlayer::Look(double now) {
  const int frame = runtime_.time().frameCount;
  characters_.ForEachActive(runtime_, [&](const EnemyHealthManager& character) {
    if (character.civilianType != CivilianType::ENEMEY || character.m_Health <= 0) return;
    const bool inView = InView(character, BonePoint(character, engine::HumanoidBone::Spine)) ||
                        InView(character, BonePoint(character, engine::HumanoidBone::Head));
    if (!inView) return;
    Seen& seen = seen_[Key(character)];
    if (seen.frame != frame - 1) seen.since = now;  // it came into view this frame
    seen.frame = frame;
  });
}

bool HumanPlayer::InView(const EnemyHealthManager& character, const engine::Vec3& point) const {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!camera) return false;
  engine::ScreenView view;
  view.cameraPosition = camera->transform().position();
  view.cameraRotation = camera->transform().rotation();
  view.fieldOfView = camera->fieldOfView;
  view.screenSize = {static_cast<float>(runtime_.screen().width), static_cast<float>(runtime_.screen().height)};
  const engine::IndicatorPlacement placed = engine::PlaceIndicator(view, point);
  if (placed.behind || placed.offScreen) return false;
  const engine::Vec3 to = point - view.cameraPosition;
  const float distance = glm::length(to);
  if (distance < 1e-3f) return false;
  const std::optional<engine::RaycastHit> hit =
      engine::PhysicsWorld::Of(runtime_).Raycast({view.cameraPosition, to / distance}, distance + 1.f);
  return hit && hit->collider && hit->collider->object().GetComponentInParent<EnemyHealthManager>() == &character;
}

EnemyHealthManager* HumanPlayer::ChooseTarget() {
  GameManager* gm = GameManager::Instance();
  engine::Camera* camera = engine::Camera::Main(runtime_);
  engine::OffscreenIndicator* indicator = gm ? gm->indicator.get() : nullptr;
  const bool markersShown = indicator && indicator->shown();
  const int frame = runtime_.time().frameCount;
  auto seenNow = [&](const EnemyHealthManager& c) {
    const auto it = seen_.find(Key(c));
    return it != seen_.end() && it->second.frame == frame;
  };
  auto known = [&](const EnemyHealthManager& c) {
    return c.civilianType == CivilianType::ENEMEY && c.m_Health > 0 &&
           (seenNow(c) || (markersShown && indicator->HasTarget(c.object())));
  };
  if (EnemyHealthManager* current = target_.get(); current && current->object().activeInHierarchy() && known(*current))
    return current;
  EnemyHealthManager* best = nullptr;
  std::tuple<bool, bool, float> bestRank{false, false, 0.f};
  characters_.ForEachActive(runtime_, [&](EnemyHealthManager& character) {
    if (!known(character)) return;
    const engine::Vec3 to = BonePoint(character, engine::HumanoidBone::Spine) - camera->transform().position();
    const float angle = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(to), camera->transform().forward()), -1.f, 1.f)));
    // The urgent first, then one in view, then the nearest to the crosshair.
    const std::tuple<bool, bool, float> rank{IsUrgent(character), seenNow(character), -angle};
    if (!best || rank > bestRank) {
      best = &character;
      bestRank = rank;
    }
  });
  return best;
}

engine::Vec3 HumanPlayer::AimPoint(const EnemyHealthManager& target) const {
  GameManager* gm = GameManager::Instance();
  const bool head = gm && gm->canTakeAllHeadShots && gm->currentRemaingEnemies <= 1;
  const engine::Vec3 point = BonePoint(target, head ? engine::HumanoidBone::Head : engine::HumanoidBone::Spine);
  const engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!camera) return point;
  return point + camera->transform().right() * aimError_.x + camera->transform().up() * aimError_.y;
}

void HumanPlayer::NewAimError(const EnemyHealthManager& target) {
  // Two normal draws (Box-Muller) from the generator's own bits, the same on every standard library.
  auto uniform = [&] { return (static_cast<double>(random_() >> 11) + 0.5) * (1.0 / 9007199254740992.0); };
  const double radius = std::sqrt(-2.0 * std::log(uniform()));
  const double angle = 2.0 * 3.14159265358979323846 * uniform();
  const float spread = kAimErrorPerHeadWidth * HeadWidth(target);
  aimError_ = {static_cast<float>(radius * std::cos(angle)) * spread, static_cast<float>(radius * std::sin(angle)) * spread};
  aimErrorDrawn_ = true;
}

float HumanPlayer::TurnToward(const FPSInputController& input, const engine::Vec3& point, float dt) {
  engine::Camera* camera = engine::Camera::Main(runtime_);
  if (!input.FPSmotor || !camera) return 1e9f;
  const engine::Quat body = input.FPSmotor->transform().rotation();
  const engine::Transform& eye = camera->transform();
  const engine::Vec2 want = ViewAngles(body, point - eye.position());
  const engine::Vec2 have = ViewAngles(body, eye.forward());
  const engine::Vec2 error{engine::WrapAngle(want.x - have.x), want.y - have.y};
  // A person follows what moves: the aim point's own drift is matched, the rest closed by a share.
  if (lastWant_) {
    const engine::Vec2 moved{engine::WrapAngle(want.x - lastWant_->x), want.y - lastWant_->y};
    wantRate_ = glm::mix(wantRate_, moved / dt, 0.5f);
  }
  lastWant_ = want;
  engine::Vec2 step = wantRate_ * dt + error * std::min(1.f, kTurnGain * dt);
  // At 0X a person turns at most kTurnDegreesPerSecond; through the scope less, as the view narrows.
  const Gun* gun = CurrentGun(input);
  const float rest = gun && gun->fovTemp > 0.f ? gun->fovTemp : 60.f;
  const float most = kTurnDegreesPerSecond * std::min(1.f, camera->fieldOfView / rest) * dt;
  if (const float length = Length(step); length > most) step *= most / length;
  const engine::Vec2 axes = LookAxesFor(input, step);
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.SetAxis(engine::input_names::kMouseX, axes.x);
  feed.SetAxis(engine::input_names::kMouseY, axes.y);
  return Length(error);
}

bool HumanPlayer::Zoom(FPSInputController& input, float distance, float aimError) {
  engine::Slider& slider = *input.slider;
  engine::Camera* camera = engine::Camera::Main(runtime_);
  const float fieldOfView = camera->fieldOfView;
  // A person reads the zoom once it has all but stopped moving.
  steadyFieldOfViewFrames_ =
      std::abs(fieldOfView - lastFieldOfView_) < kSteadyZoomShare * fieldOfView ? steadyFieldOfViewFrames_ + 1 : 0;
  lastFieldOfView_ = fieldOfView;
  const bool settled = steadyFieldOfViewFrames_ >= kSteadyZoomFrames;
  const float value = slider.value();
  if (settled) {
    if (value > slider.minValue()) fieldOfViewAt_[value] = fieldOfView;  // what this value shows, seen now
    pendingValue_.reset();
  }
  if (pendingValue_ || !settled) return false;
  const float wanted = glm::degrees(2.f * std::atan(kFigureHeight / (2.f * kFramedShare * std::max(distance, 1.f))));
  if (value <= slider.minValue()) {
    // Not zoomed: bring the target near the crosshair first, then raise the scope.
    if (aimError > fieldOfView * kZoomFromDegrees) return false;
    SetSlider(input, ValueFor(wanted, slider.minValue(), slider.maxValue()));
    return false;
  }
  if (aimError > fieldOfView * kLeaveScopeShare) {
    SetSlider(input, slider.minValue());  // out of the scope: lower it to turn faster
    return false;
  }
  const float ratio = fieldOfView / wanted;
  if ((ratio > 1.3f || ratio < 0.6f) && zoomTries_ < kMostZoomTries) {
    const float better = ValueFor(wanted, slider.minValue(), slider.maxValue());
    if (std::abs(better - value) > 0.01f * (slider.maxValue() - slider.minValue())) {
      ++zoomTries_;
      SetSlider(input, better);
      return false;
    }
  }
  return true;
}

float HumanPlayer::ValueFor(float fieldOfView, float minValue, float maxValue) const {
  const float range = maxValue - minValue;
  std::vector<std::pair<float, float>> samples;  // value, log tan of the half angle
  for (const auto& [value, seen] : fieldOfViewAt_)
    if (value > minValue && value <= maxValue) samples.emplace_back(value, std::log(std::tan(glm::radians(seen) * 0.5f)));
  const float goal = std::log(std::tan(glm::radians(fieldOfView) * 0.5f));
  if (samples.empty()) return minValue + 0.5f * range;
  if (samples.size() == 1) {
    // One look tells how strong one value is, not which way the slider runs: try the other end.
    const float only = samples.front().first;
    if (std::abs(samples.front().second - goal) < 0.15f) return only;
    return only > minValue + 0.5f * range ? minValue + 0.25f * range : maxValue;
  }
  // Two looks that bracket the goal, else the two nearest to it, and the value between them.
  std::sort(samples.begin(), samples.end(), [goal](const auto& a, const auto& b) {
    return std::abs(a.second - goal) < std::abs(b.second - goal);
  });
  auto a = samples[0], b = samples[1];
  for (size_t i = 1; i < samples.size(); ++i)
    if ((samples[i].second - goal) * (a.second - goal) <= 0.f) {
      b = samples[i];
      break;
    }
  if (std::abs(b.second - a.second) < 1e-4f) return a.first;
  const float value = a.first + (goal - a.second) * (b.first - a.first) / (b.second - a.second);
  return std::clamp(value, minValue + 0.02f * range, maxValue);
}

void HumanPlayer::SetSlider(FPSInputController& input, float value) {
  engine::Slider& slider = *input.slider;
  if (!Shown(&slider.object()) || !slider.interactable) return;  // a slider put away cannot be pressed
  const engine::Rect area = engine::RectTransform::Of(slider.object()).worldRect();
  const float range = slider.maxValue() - slider.minValue();
  const float t = range > 0.f ? std::clamp((value - slider.minValue()) / range, 0.f, 1.f) : 0.f;
  engine::Vec2 point = area.center();
  switch (slider.direction) {
    case engine::SliderDirection::BottomToTop: point.y = area.min.y + t * area.size().y; break;
    case engine::SliderDirection::TopToBottom: point.y = area.max.y - t * area.size().y; break;
    case engine::SliderDirection::LeftToRight: point.x = area.min.x + t * area.size().x; break;
    case engine::SliderDirection::RightToLeft: point.x = area.max.x - t * area.size().x; break;
  }
  runtime_.system<engine::InputFeed>().Click(runtime_.screen().ToScreen(point));
  pendingValue_ = value;
  steadyFieldOfViewFrames_ = 0;
}

void HumanPlayer::PressFire(FPSInputController& input) {
  auto& feed = runtime_.system<engine::InputFeed>();
  fireHeld_ = true;
  firePressedAt_ = runtime_.time().unscaledTime;
  if (Shown(input.shootButton.get())) {
    firePixel_ = runtime_.screen().ToScreen(engine::RectTransform::Of(*input.shootButton).worldRect().center());
    fireByKey_ = false;
    feed.UiDown(firePixel_);
  } else {
    fireByKey_ = true;  // no button on screen: the fire key
    feed.Press(engine::input_names::kFire1);
  }
}

void HumanPlayer::ReleaseFire() {
  if (!fireHeld_) return;
  fireHeld_ = false;
  auto& feed = runtime_.system<engine::InputFeed>();
  if (fireByKey_)
    feed.Release(engine::input_names::kFire1);
  else
    feed.UiUp(firePixel_);
  aimErrorDrawn_ = false;  // the next shot is aimed afresh
  settledSince_ = -1.0;
}

}  // namespace app
