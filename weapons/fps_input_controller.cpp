/*
 * Turns touch input into look, zoom and fire, and keeps the bolt-action cycle in order with two
 * flags. Fire sets isFiringBullet and has the gun shoot; Gun's ZoomOutGun then calls
 * BulletAnimationCompleted, which sets isReloading and starts ReloadWait, and that routine clears
 * both flags and puts the zoom back to the slider. While either flag is set, UpdateSliderValue
 * leaves the zoom alone. The scope and crosshair images change together, through ApplyZoom and
 * HideAim.
 */
#include "weapons/fps_input_controller.h"

#include <string>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/objects/runtime.h"
#include "platform/player_options.h"
#include "platform/touch_input.h"
#include "platform/tween/tween.h"
#include "weapons/aim_settings.h"
#include "weapons/gun.h"
#include "weapons/rangefinder.h"

namespace {

void SetActive(const engine::Ref<engine::Image>& image, bool active) {
  if (image) image->object().SetActive(active);
}

// True for selected levels from 5 up; without a DataManager slow fire counts as off.
bool SlowFireLevel() {
  DataManager* data = DataManager::Instance();
  return data && data->currentLevelSelected > 4;
}

}  // namespace

void FPSInputController::OnCreate() {
  gunHanddle = GetComponent<engine::GunHandler>();
  FPSmotor = GetComponent<engine::FirstPersonController>();
  RegisterOperation("UpdateSliderValue", &FPSInputController::UpdateSliderValue);
  RegisterOperation("DoNotZoom", &FPSInputController::DoNotZoom);
  RegisterOperation("BulletAnimationCompleted", &FPSInputController::BulletAnimationCompleted);
  RegisterOperation("HideAim", &FPSInputController::HideAim);
  RegisterOperation("ShootBullet", &FPSInputController::ShootBullet);
}

void FPSInputController::OnStart() {
  runtime().time().targetFrameRate = 60;
  if (x2X) x2X->text = "0X";
}

void FPSInputController::OnFrame() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->gameStarted || !touchRig || !touchRig->activeInHierarchy()) return;
  engine::Time& time = runtime().time();
  auto& touch = runtime().system<engine::TouchInput>();

  // The 0.05 threshold stops look input while time stands still, yet lets it through at the 0.15
  // of slow fire.
  if (time.timeScale > 0.05f && !canNotAim && FPSmotor)
    FPSmotor->Aim(LookFactor() *
                  engine::Vec2{touch.GetAxis(engine::input_names::kMouseX), touch.GetAxis(engine::input_names::kMouseY)});

  float value = SliderValue();
  const bool slowFire = SlowFireLevel();
  if (slowFire && engine::PlayerOptions::Read(runtime().preferences()).slowFireToggle) {
    // Toggled: the first release slows time, the next one shoots.
    if (touch.GetButtonUp(engine::input_names::kFire1) && value > 0.f) {
      if (!slowFireToggled_) {
        time.timeScale = 0.15f;
        slowFireToggled_ = true;
      } else {
        time.timeScale = 1.f;
        slowFireToggled_ = false;
        Fire();
      }
    }
  } else {
    // Held: pressing slows time to 0.15 and releasing puts it back to 1 before the shot. On levels
    // without slow fire the time scale is not touched here.
    if (touch.GetButtonDown(engine::input_names::kFire1) && value > 0.f && slowFire) time.timeScale = 0.15f;
    if (touch.GetButtonUp(engine::input_names::kFire1) && value > 0.f) {
      if (slowFire) time.timeScale = 1.f;
      Fire();
    }
  }

  // While canNotAim is set the button keeps its last state; the rangefinder is still updated.
  if (!canNotAim && shootButton) shootButton->SetActive(SliderValue() > 0.f);
  UpdateRangefinder();
}

void FPSInputController::UpdateRangefinder() {
  if (!distance) return;
  // The current gun may be of another kind, or there may be none; the label then gets the same
  // text as when the ray strikes nothing.
  const auto* gun = gunHanddle ? dynamic_cast<const Gun*>(gunHanddle->currentGun()) : nullptr;
  const std::optional<engine::RaycastHit> hit = gun ? gun->AimedHit() : std::nullopt;
  distance->text = RangefinderText(hit ? std::optional<float>(hit->distance) : std::nullopt);
}

engine::Vec2 FPSInputController::LookFactor() const {
  AimView view;
  if (gunHanddle) {
    if (engine::Camera* camera = gunHanddle->firstPersonCamera.get()) view.fieldOfView = camera->fieldOfView;
  }
  if (FPSmotor) {
    view.lookSpeed = FPSmotor->lookSpeed;
    view.multiplier = FPSmotor->sensitivityXMultiplier;
  }
  return AimLookFactor(AimSettings::Read(runtime().preferences()), view);
}

void FPSInputController::Fire() {
  // A release during a running cycle is dropped, not queued.
  if (isFiringBullet) return;
  if (gunHanddle) gunHanddle->Shoot();
  isFiringBullet = true;
}

void FPSInputController::ApplyZoom(bool zoomed, float fieldOfView) {
  if (gunHanddle) {
    gunHanddle->Zoom(zoomed);
    gunHanddle->AdjustZoom(fieldOfView);
  }
  SetActive(img, zoomed);
  SetActive(normal, !zoomed);
}

float FPSInputController::ScopeFieldOfView(float v) const {
  const auto* gun = gunHanddle ? dynamic_cast<const Gun*>(gunHanddle->currentGun()) : nullptr;
  // Without a slider, v is passed as the maximum too, so it counts as the top of the range.
  return (gun ? gun->scope : ScopeZoom{}).FieldOfView(v, slider ? slider->maxValue() : v);
}

void FPSInputController::UpdateSliderValue() {
  // A slider move during a cycle is not lost: UpdateZoom reads the latest value once the reload is
  // over.
  if (isFiringBullet || isReloading) return;
  float v = SliderValue();
  ApplyZoom(v > 0.f, v > 0.f ? ScopeFieldOfView(v) : v);
  if (v > 0.f) {
    if (x2X) {
      // Above 50 the scope is at its strongest too: it reads 3X, never an old label.
      if (v <= 15.f) x2X->text = "1X";
      else if (v <= 25.f) x2X->text = "2X";
      else x2X->text = "3X";
    }
  } else if (x2X) {
    x2X->text = "0X";
  }
  TurnZoomRing(v);
}

void FPSInputController::TurnZoomRing(float value) {
  if (!rotatescope) return;
  engine::Transform& ring = rotatescope->transform();
  // An unfinished turn is stopped first, or two tweens would write the same angles. The target is
  // absolute: a slider value of 10 gives -57.5 degrees about z, whatever angle the ring had
  // reached.
  engine::Tween::KillTweensOf(&ring);
  engine::Vec3 euler = ring.localEulerAngles();
  engine::Ref<FPSInputController> self(this);
  engine::Tween::RotateLocal(ring, engine::Vec3{euler.x, euler.y, value * -5.75f}, 1.f)
      .OnStart([self] {
        if (self) self->OnRingTweenStart();
      })
      .OnComplete([self] {
        if (self) self->OnC();
      });
}

void FPSInputController::OnRingTweenStart() {
  if (aud && !aud->isPlaying()) aud->Play();
  engine::Log::Info("Start");
}

void FPSInputController::OnC() {
  if (aud) aud->Stop();
  engine::Log::Info("Stop");
}

void FPSInputController::DoNotZoom() {
  if (slider) slider->SetValue(0.f);
  // In the middle of a cycle this returns at once, but the slider already stands at 0, so the
  // reload ends unzoomed.
  UpdateSliderValue();
}

void FPSInputController::BulletAnimationCompleted() {
  // A gun that fires several rays per shot starts one ZoomOutGun for each; the first call begins
  // the reload and this drops those that arrive during it.
  if (isReloading) return;
  GameManager* gm = GameManager::Instance();
  // Once the level is completed no reload starts, so isFiringBullet stays set after the last shot
  // and Fire does nothing more.
  if (gm && gm->isCompleted) {
    if (gunHanddle) gunHanddle->AdjustZoom(15.f);
    return;
  }
  if (gunHanddle) gunHanddle->Zoom(false);
  isReloading = true;
  ReloadGun();
}

void FPSInputController::ReloadGun() {
  if (gunHanddle) gunHanddle->Reload();
  HideAim();
  StartRoutine(ReloadWait(), "ReloadWait");
}

engine::Routine FPSInputController::ReloadWait() {
  const auto* gun = gunHanddle ? dynamic_cast<const Gun*>(gunHanddle->currentGun()) : nullptr;
  // The time is read from the gun once, before the wait begins; without a Gun it is GunHandling's
  // default of 2.2 s.
  co_await engine::WaitSeconds(gun ? gun->ReloadSeconds : GunHandling{}.reloadSeconds);
  isFiringBullet = false;
  isReloading = false;
  UpdateZoom();
}

void FPSInputController::UpdateZoom() {
  // Used only when the slider is not above 0: at 0 it is the slider's maximum, and without a
  // slider it becomes 1.
  float rest = slider ? slider->maxValue() - slider->value() : 0.f;
  if (rest <= 0.f) rest = 1.f;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->isCompleted) return;
  if (FPSmotor && !FPSmotor->gunVisible()) return;  // a cut scene has the gun put away; it shows the aim again
  float v = SliderValue();
  ApplyZoom(v > 0.f, v > 0.f ? ScopeFieldOfView(v) : rest);
}

void FPSInputController::HideAim() {
  SetActive(img, false);
  SetActive(normal, false);
}

void FPSInputController::ShootBullet() {
  if (isReloading && gunHanddle) gunHanddle->Shoot();
}
