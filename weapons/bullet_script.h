// BulletScript: the slow-motion finishing shot. The game freezes (time scale
// 0) while the bullet flies to its hit point on an unscaled tween under the
// bullet camera; on arrival it deals the killing damage, throws the victim into
// its ragdoll, and ramps time back from 0 to 1 before handing control back to
// the input controller. MoveBulletPart marks a bullet part to move.
#pragma once

#include <string>

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/tween/tween_ease.h"

class CameraFollowBullet;

class BulletScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;
  engine::Vec3 hitPoint{0.f};
  engine::Ref<engine::PhysicsBody> ridibody;
  std::string DamageMethodName = "Damage";
  std::string DoHitMethodName = "DoHit";
  int Damage = 100;
  bool shotBullet = false;
  float lifeTime = 2.f;
  float bulletSpeed = 1.5f;
  engine::Ref<engine::SceneObject> lastPart;
  engine::Ref<engine::SceneObject> middlePart;
  engine::Ref<engine::SceneObject> firstPart;
  engine::Ref<engine::SceneObject> particle;
  engine::Ref<engine::SceneObject> particleLast;
  engine::Prefab blood;
  engine::Prefab largeBloodParticle;
  engine::EaseCurve curve = engine::EaseCurve::Straight();
  bool headShot = false;
  bool secondBullet = false;
  engine::Ref<engine::SceneObject> bulletRotatingTargetSecondBullet;
  engine::Ref<engine::AudioSource> windSound;

  void ShotBullet(bool hasCameraEffect, engine::SceneObject* target, const engine::Vec3& hitPoint, bool head);
  void Complete();
  void DestroyBullet(float val);
  void SetTime(float time, float fixedTimeSteps);
  void SeperateMiddlePart();
  void SeperateEndPart();
  void RunningChecking();
  void DisableCamera() {}

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void StartBulletCamera();
  void HideBullet();
  engine::Routine PostImpact();
  void DestroySimpleBullet();
  void Separate(engine::Ref<engine::SceneObject>& part, engine::Ref<engine::SceneObject>& effect);
  void FinishWithControlBack();
};

class MoveBulletPart : public engine::Component {
 public:
  float speed = 0.f;
  bool startMove = false;
  void MovePart() { startMove = true; }
};
