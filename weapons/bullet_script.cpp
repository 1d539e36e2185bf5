/*
 * Fires the bullet and carries it through to its removal, steering the global time scale on the
 * way. ShotBullet either returns control at once or freezes time, starts the bullet camera and
 * tweens the bullet to the hit point, where Complete takes over. Complete applies the damage, then
 * picks an ending: PostImpact with a slow ramp for a ragdoll victim, DestroySimpleBullet
 * otherwise. Both end in FinishWithControlBack, which restores normal time and schedules the
 * object's destruction. RunningChecking is a separate, distance-based ending that reaches
 * PostImpact through a delayed operation.
 */
#include "weapons/bullet_script.h"

#include "core/sound_manager.h"
#include "platform/action_camera.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/first_person.h"
#include "platform/ragdoll.h"
#include "platform/tween/tween.h"
#include "ui/game_play_ui_handler.h"
#include "weapons/camera_follow_bullet.h"
#include "weapons/fps_input_controller.h"
#include "world/enemy_health_manager.h"

namespace {

// Clears follow so the camera stops tracking the bullet and only keeps the given object in view.
void WatchOnly(engine::VirtualCamera* camera, engine::SceneObject* lookAt) {
  if (!camera) return;
  camera->lookAt = lookAt;
  camera->follow = nullptr;
}

}  // namespace

void BulletScript::OnCreate() {
  ridibody = GetComponent<engine::PhysicsBody>();
  if (ridibody) ridibody->SetVelocity(engine::Vec3{0.f});
  RegisterOperation("SeperateMiddlePart", &BulletScript::SeperateMiddlePart);
  RegisterOperation("SeperateEndPart", &BulletScript::SeperateEndPart);
  RegisterOperation("RunningChecking", &BulletScript::RunningChecking);
  // This operation name starts PostImpact, not the method DestroyBullet(float). The Invoke in
  // RunningChecking depends on that.
  RegisterOperation("DestroyBullet", [this] { StartRoutine(PostImpact(), "DestroyBullet"); });
}

void BulletScript::OnStart() {
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowBanner(3);
}

void BulletScript::ShotBullet(bool hasCameraEffect, engine::SceneObject* struck, const engine::Vec3& point, bool head) {
  headShot = head;
  if (SoundManager* sound = SoundManager::Instance()) sound->PauseMusic();
  // Without the camera effect, time keeps running, target and hitPoint are not set, and the bullet
  // is removed after a delay of 5.
  if (!hasCameraEffect) {
    shotBullet = true;
    DestroyBullet(5.f);
    return;
  }
  StartBulletCamera();
  shotBullet = true;
  target = struck;
  hitPoint = point;
  runtime().time().timeScale = 0.f;
  transform().LookAt(hitPoint);
  // The callback holds a Ref and tests it, so a bullet that is gone by the end of the tween does
  // not run Complete.
  engine::Ref<BulletScript> self(this);
  // SetUpdate(true) runs the tween on unscaled time. With the time scale at 0, a scaled tween
  // would never reach the hit point.
  engine::Tween::Move(transform(), hitPoint, bulletSpeed).SetUpdate(true).SetEase(curve).OnComplete([self] {
    if (self) self->Complete();
  });
  if (auto* controller = runtime().FindFirst<engine::FirstPersonController>()) controller->HideGunCamera();
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->HideGamePlayUI();
}

void BulletScript::StartBulletCamera() {
  CameraFollowBullet* rig = CameraFollowBullet::Find(runtime());
  // A scene without a rig only loses the camera work; ShotBullet carries on with the flight.
  if (!rig) {
    engine::Log::Error("BulletScript: no bullet-camera rig in the scene");
    return;
  }
  // The second bullet has a virtual camera of its own; otherwise all cameras in the rig's list
  // track firstPart.
  if (secondBullet) {
    if (engine::VirtualCamera* camera = rig->virtialCameraForSecondBullet.get()) {
      camera->lookAt = bulletRotatingTargetSecondBullet;
      camera->follow = bulletRotatingTargetSecondBullet;
    }
  } else {
    for (auto& camera : rig->virtualCamera)
      if (camera) {
        camera->lookAt = firstPart;
        camera->follow = firstPart;
      }
  }
  if (engine::Camera* bulletCamera = rig->bulletCamera()) bulletCamera->SetEnabled(true);
  rig->target = &object();
  rig->PlayTime();
  for (auto& camera : rig->cameras) {
    if (camera) camera->SetEnabled(false);
    engine::Log::Info("Here in the camera");
  }
}

// Runs when the flight tween ends, with the time scale still 0. The victim may be gone by then:
// damage, blood and ragdoll are skipped, and the simple ending still gives control back.
void BulletScript::Complete() {
  runtime().time().fixedDeltaTime = 0.02f;
  engine::Log::Info("Complete ");
  if (windSound) windSound->Stop();
  engine::SceneObject* victim = target.get();
  engine::Ragdoll* ragdoll = victim ? victim->GetComponentInParent<engine::Ragdoll>() : nullptr;
  EnemyHealthManager* health = victim ? victim->GetComponentInParent<EnemyHealthManager>() : nullptr;
  if (health) health->ApplyDamage(Damage, headShot);
  if (ragdoll && blood && victim) {
    if (engine::SceneObject* effect = runtime().Spawn(blood, victim)) {
      effect->transform().SetLocalPosition(engine::Vec3{0.f});
      effect->transform().SetLocalRotation(engine::IdentityRotation());
    }
  }
  engine::Vec3 forward = transform().forward();
  if (ragdoll) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEnemyKilledSound();
    // IndexOf may find no matching part and give a negative index; the push then goes to part 0.
    int part = ragdoll->IndexOf(victim->transform());
    ragdoll->StartRagdoll({part < 0 ? 0 : part}, forward * 30.f, forward * 2.f);
  }
  CameraFollowBullet* rig = CameraFollowBullet::Find(runtime());
  if (rig && rig->bulletEffect) rig->bulletEffect->SetActive(false);
  HideBullet();
  if (rig) {
    // The cameras turn from the hidden bullet to the victim. Index 4 is used only when the rig has
    // at least five virtual cameras.
    if (secondBullet)
      WatchOnly(rig->virtialCameraForSecondBullet.get(), victim);
    else if (rig->virtualCamera.size() > 4)
      WatchOnly(rig->virtualCamera[4].get(), victim);
  }
  if (ridibody) ridibody->SetVelocity(forward * 5000.f);
  // PostImpact restores time gradually over several frames, while DestroySimpleBullet does it
  // within this call.
  if (ragdoll)
    StartRoutine(PostImpact(), "DestroyBullet");
  else
    DestroySimpleBullet();
  if (headShot) engine::Log::Info("HeadShot");
}

void BulletScript::HideBullet() {
  if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>()) renderer->SetEnabled(false);
}

engine::Routine BulletScript::PostImpact() {
  co_await engine::EndOfFrame();
  engine::Time& time = runtime().time();
  // Time has to run again before the wait below, which counts scaled seconds and would never
  // finish at a scale of 0. This short stretch lets the ragdoll start moving before the second
  // freeze.
  time.timeScale = 1.f;
  co_await engine::WaitSeconds(0.06f);
  time.timeScale = 0.f;
  // A shorter physics step keeps motion finer while time runs slowly; it returns to 0.02 after the
  // ramp.
  time.fixedDeltaTime = 0.008f;
  while (time.timeScale < 1.f) {
    time.timeScale += 0.005f;
    // Waits in real seconds because the ramp starts near 0. About 200 steps of 0.005, each at
    // least 0.015 s long, take 3 seconds or more.
    co_await engine::WaitRealSeconds(0.015f);
  }
  time.fixedDeltaTime = 0.02f;
  FinishWithControlBack();
}

void BulletScript::DestroySimpleBullet() {
  engine::Time& time = runtime().time();
  time.fixedDeltaTime = 0.02f;
  time.timeScale = 1.f;
  FinishWithControlBack();
}

void BulletScript::FinishWithControlBack() {
  if (auto* input = runtime().FindFirst<FPSInputController>()) input->BulletAnimationCompleted();
  // Sets exactly 1, since the ramp's repeated additions can end slightly above it.
  runtime().time().timeScale = 1.f;
  runtime().Destroy(&object(), lifeTime);
}

// Control returns immediately, not when the delayed destruction happens. The time scale is left
// alone.
void BulletScript::DestroyBullet(float val) {
  runtime().Destroy(&object(), val);
  if (auto* input = runtime().FindFirst<FPSInputController>()) input->BulletAnimationCompleted();
}

void BulletScript::SetTime(float time, float fixedTimeSteps) {
  runtime().time().timeScale = time;
  runtime().time().fixedDeltaTime = fixedTimeSteps;
}

void BulletScript::Separate(engine::Ref<engine::SceneObject>& part, engine::Ref<engine::SceneObject>& effect) {
  if (auto* source = GetComponent<engine::AudioSource>(); source && source->clip) source->PlayOneShot(source->clip);
  if (effect) effect->SetActive(true);
  // Detached from its parent, the part no longer moves with the bullet.
  if (part) part->SetParent(nullptr, true);
}

void BulletScript::SeperateMiddlePart() { Separate(middlePart, particle); }

void BulletScript::SeperateEndPart() { Separate(lastPart, particleLast); }

void BulletScript::RunningChecking() {
  // Does nothing until the bullet is less than 1 unit from the hit point, so it can be called
  // repeatedly during the approach.
  if (!target || glm::distance(transform().position(), hitPoint) >= 1.f) return;
  if (auto* hitBody = target->GetComponent<engine::HitBody>())
    hitBody->SpawnHitEffect(hitPoint, target->transform().rotation());
  // The "Damage" and "DoHit" messages have no receiver in this game, so no
  // damage record is sent up the hierarchies.
  shotBullet = false;
  runtime().time().timeScale = 1.f;
  runtime().time().fixedDeltaTime = 0.02f;
  HideBullet();
  CameraFollowBullet* rig = CameraFollowBullet::Find(runtime());
  if (rig && rig->virtualCamera.size() > 2) WatchOnly(rig->virtualCamera[2].get(), target.get());
  if (ridibody) ridibody->SetVelocity(transform().forward() * bulletSpeed);
  if (rig) rig->target = nullptr;
  // Looked up by operation name, so after the delay this runs PostImpact, including its freeze and
  // ramp.
  Invoke("DestroyBullet", 3.f);
}
