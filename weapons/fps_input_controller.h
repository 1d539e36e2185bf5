// FPSInputController: the sniper's controls on the player's rig. Look input
// turns the first-person controller, the zoom slider zooms the scope, and
// releasing fire with the scope up shoots; after every shot it runs the
// bolt-action cycle (scope down, the gun's reload time, zoom back to the
// slider). A higher slider value is a stronger scope (scope_zoom.h); the
// distance label is a rangefinder to what the crosshair covers
// (rangefinder.h). The
// player's aim settings scale the look input (aim_settings.h); slow fire may be
// toggled instead of held (player_options.h).
#pragma once

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/first_person.h"

class FPSInputController : public engine::Component {
 public:
  engine::Ref<engine::GunHandler> gunHanddle;
  engine::Ref<engine::FirstPersonController> FPSmotor;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Label> x2X;
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Image> normal;
  engine::Ref<engine::Label> distance;
  engine::Ref<engine::SceneObject> rotatescope;
  engine::Ref<engine::SceneObject> touchRig;
  engine::Ref<engine::SceneObject> shootButton;
  bool canNotAim = false;
  bool isFiringBullet = false;
  bool isReloading = false;
  engine::Ref<engine::AudioSource> aud;

  void UpdateSliderValue();
  void DoNotZoom();
  void BulletAnimationCompleted();
  void ReloadGun();
  void HideAim();
  void ShootBullet();
  void OnC();
  // The factor the player's aim settings put on look input now (aim_settings.h).
  engine::Vec2 LookFactor() const;
  void AnimateGuncamera() {}
  void HideGun() {}

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  float SliderValue() const { return slider ? slider->value() : 0.f; }
  // The field of view the current gun's scope gives at slider value `v` (above 0).
  float ScopeFieldOfView(float v) const;
  // Shoots unless a shot is already on its way.
  void Fire();
  // Zooms the gun in or out to `fieldOfView` and shows the scope or the crosshair.
  void ApplyZoom(bool zoomed, float fieldOfView);
  void TurnZoomRing(float value);
  void OnRingTweenStart();
  engine::Routine ReloadWait();
  void UpdateZoom();
  // The distance label: feet to what the crosshair covers now.
  void UpdateRangefinder();

  bool slowFireToggled_ = false;  // the toggled slow fire has slowed time
};
