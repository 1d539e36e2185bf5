// Gun: one sniper rifle of the player's rig. A shot casts a ray from the
// first-person camera, sorts what it struck by tag and by the kind of character
// behind it, deals damage, kicks the view and hands control back to the input
// controller half a second later; a shot at the last enemy the level needs
// launches the slow-motion bullet instead. Every frame it eases the camera's
// field of view toward the zoom, and every physics step it sways the model.
// How hard it hits, how far it zooms, how steady it is and how fast it
// reloads follow the gun's statistics (SetHandling).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/physics/physics.h"
#include "platform/first_person.h"
#include "weapons/gun_handling.h"
#include "weapons/scope_zoom.h"

class FPSInputController;

class Gun : public engine::FirstPersonGun {
 public:
  bool Active = true;
  engine::Prefab Bullets;
  engine::Ref<engine::SceneObject> bulletSpawnPoint;
  engine::Ref<engine::SceneObject> MuzzlePoint;
  engine::Prefab MuzzleFX;
  engine::Ref<engine::Camera> NormalCamera;
  engine::Ref<engine::Camera> gunCamera;
  float KickPower = 10.f;
  std::vector<float> ZoomFOVLists;
  int IndexZoom = 0;
  float zoomValue = 0.f;
  // The fields of view the zoom slider spans.
  ScopeZoom scope;
  engine::Vec2 Offset{0.f};
  engine::ClipPtr SoundGunFire;
  engine::ClipPtr SoundReloadEnd;
  float MouseSensitive = 1.f;
  bool Zooming = false;
  bool InfinityAmmo = true;
  int BulletNum = 1;
  int Clip = 30;
  int ClipSize = 30;
  int AmmoIn = 1;
  int AmmoPack = 90;
  float MouseSensitiveZoom = 0.01f;
  engine::Ref<engine::AudioSource> audiosource;
  float fovTemp = 60.f;
  engine::Vec3 positionTemp{0.f};
  std::string ShootPose = "Shoot";
  engine::Ref<engine::FirstPersonController> FPSmotor;
  engine::Ref<engine::Animation> AnimationObject;
  engine::Ref<engine::SceneObject> gunViewCameraPosition;
  engine::Ref<FPSInputController> inputController;
  engine::Event<> OnBulletFired;
  // The blood of ordinary hits (the bullet template's large blood effect).
  engine::Prefab largeBloodParticle;
  // Dust thrown up where a shot strikes anything but a character.
  engine::Prefab ImpactFX;
  // A streak along the shot: spawned at the muzzle facing the shot's end, its Z scale set to the length.
  engine::Prefab TracerFX;
  // What the gun's statistics make of it (gun_handling.h): the damage of a
  // counted hit, the scope's sway while zoomed and the reload time of the bolt
  // cycle; SetHandling also sets KickPower and the scope's strongest zoom.
  int Damage = 100;
  float SwayDegrees = 0.12f;
  float ReloadSeconds = 2.2f;
  void SetHandling(const GunHandling& handling);

  virtual void UpdateFixedGun();
  virtual void UpdateGun();
  void ZoomDelta(float plus) override;
  // The muzzle flash, the tracer and the impact of one shot along `ray`.
  void ShotEffects(const std::optional<engine::RaycastHit>& hit, const engine::Ray& ray);
  void Reload() override;
  void Zoom(bool val) override;
  virtual void ZoomToggle();
  virtual void OffsetAdjust(const engine::Vec2& adj);
  virtual void ShootAnimation();
  void Shoot() override;
  virtual void UpdateGunAmmo();
  void SetActive(bool active) override;

  // The ray a shot takes: from the first-person camera along its view (from the gun without one).
  engine::Ray ShotRay() const;
  // What a shot would strike now within the gun's range; empty without a first-person camera.
  std::optional<engine::RaycastHit> AimedHit() const;

  void SetNormalCamera(engine::Camera* camera) override;
  engine::Camera* GunViewCamera() const override { return gunCamera.get(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override { UpdateGun(); }
  void OnPhysicsStep() override { UpdateFixedGun(); }

 private:
  // What one ray did: whether the shot goes on with its follow-up.
  enum class RayOutcome { FollowUp, EndsShot };
  RayOutcome HandleHit(const std::optional<engine::RaycastHit>& hit);
  void Recoil();
  void SpawnBlood(const engine::RaycastHit& hit);
  void LaunchBullet(const engine::RaycastHit& hit, bool headShot);
  engine::Routine ZoomOutGun();
};
