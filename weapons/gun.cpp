/*
 * Resolves a shot at once and spreads its consequences over time. Shoot casts the ray, HandleHit
 * decides who takes damage and whether the shot is over, and ShotEffects draws it; ZoomOutGun then
 * returns control to the input controller, except after LaunchBullet, where the spawned bullet
 * takes over. Zoom and ZoomDelta set the wanted zoom, which UpdateGun approaches frame by frame,
 * with fovTemp as the field of view at rest. NormalCamera must therefore be unzoomed whenever
 * fovTemp is taken from it.
 */
#include "weapons/gun.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/runtime.h"
#include "platform/ragdoll.h"
#include "ui/game_play_tip_handler.h"
#include "weapons/bullet_script.h"
#include "weapons/fps_input_controller.h"
#include "world/barrel_explosion_script.h"
#include "world/enemy_health_manager.h"

namespace {

// Shared by the cast and by the tracer of a miss, so a streak into the open ends where the cast
// stopped looking.
constexpr float kRange = 2000.f;

bool RagdollAtOrAbove(engine::SceneObject& object) { return object.GetComponentInParent<engine::Ragdoll>() != nullptr; }

}  // namespace

void Gun::OnCreate() {
  positionTemp = transform().localPosition();
  audiosource = GetComponent<engine::AudioSource>();
  FPSmotor = object().root()->GetComponentInChildren<engine::FirstPersonController>(true);
  Zooming = false;
  if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
  AmmoIn = ClipSize;
  // The scene builds no bullet; its script's size gets a pool now, so the first shot takes no heap call.
  engine::component_storage::Prepare(sizeof(BulletScript));
  if (gunCamera) {
    gunCamera->object().SetParent(&object());
    if (gunViewCameraPosition) {
      engine::Transform& pose = gunViewCameraPosition->transform();
      gunCamera->transform().SetPositionAndRotation(pose.position(), pose.rotation());
    }
  }
}

void Gun::OnStart() {
  if (!AnimationObject) AnimationObject = GetComponent<engine::Animation>();
}

void Gun::SetNormalCamera(engine::Camera* camera) {
  NormalCamera = camera;
  // A null camera leaves the old resting field of view in place; AimedHit then reports no hit.
  if (camera) fovTemp = camera->fieldOfView;
}

void Gun::SetHandling(const GunHandling& handling) {
  Damage = handling.damage;
  // Changes only what the scope computes from now on: a zoomValue already set stays until the
  // controller next applies the zoom.
  scope.strongest = handling.strongestFieldOfView;
  SwayDegrees = handling.swayDegrees;
  KickPower = handling.kickDegrees;
  ReloadSeconds = handling.reloadSeconds;
}

void Gun::ZoomDelta(float plus) {
  if (!Active) return;
  // Despite the name, plus is the target field of view itself, not a change to it. Zero or less
  // becomes 1, so the target stays above 0.
  zoomValue = plus > 0.f ? plus : 1.f;
}

void Gun::Reload() { AmmoIn = ClipSize; }

void Gun::Zoom(bool val) {
  Zooming = val;
  if (!FPSmotor) return;
  if (val)
    FPSmotor->HideGunCamera();
  else
    FPSmotor->ShowGunCamera();
}

void Gun::SetActive(bool active) {
  Active = active;
  object().SetActive(active);
  IndexZoom = 0;
  Zooming = false;
  // Snaps back instead of easing, because UpdateGun does nothing while the gun is inactive and
  // could not finish the return.
  if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::ZoomToggle() {
  Zooming = true;
  // With three entries, calls step the index 0, 1, 2 and then back to 0 with the zoom off. The
  // cast to int matters for an empty list: the limit becomes -1, where unsigned arithmetic would
  // wrap to a huge number.
  if (IndexZoom < static_cast<int>(ZoomFOVLists.size()) - 1) {
    ++IndexZoom;
  } else {
    Zooming = false;
    IndexZoom = 0;
  }
}

void Gun::OffsetAdjust(const engine::Vec2& adj) { Offset += adj; }

void Gun::ShootAnimation() {
  if (!AnimationObject) return;
  AnimationObject->Stop();
  AnimationObject->Play(ShootPose);
}

void Gun::UpdateGunAmmo() {
  if (InfinityAmmo) {
    // Rounds still in Clip are overwritten, not returned to the pack. With a clip size of 30, a
    // pack of 90 gives a clip of 30 and leaves 60; a pack of 20 gives a clip of 20 and leaves 0.
    Clip = ClipSize;
  } else if (AmmoPack < ClipSize) {
    Clip = AmmoPack;
    AmmoPack = 0;
  } else {
    AmmoPack -= ClipSize;
    Clip = ClipSize;
  }
  if (Clip > 0 && SoundReloadEnd && audiosource) audiosource->PlayOneShot(SoundReloadEnd);
}

engine::Ray Gun::ShotRay() const {
  if (!NormalCamera) return {transform().position(), transform().forward()};
  engine::Transform& eye = NormalCamera->transform();
  return {eye.position(), eye.forward()};
}

std::optional<engine::RaycastHit> Gun::AimedHit() const {
  if (!NormalCamera) return std::nullopt;
  return engine::PhysicsWorld::Of(runtime()).Raycast(ShotRay(), kRange);
}

void Gun::Shoot() {
  if (!Active || AmmoIn < 1) return;
  if (SoundGunFire && audiosource) audiosource->PlayOneShot(SoundGunFire);
  for (int i = 0; i < BulletNum; ++i) {
    if (!Bullets) continue;
    // Taken before HandleHit, which may kick the view, so that the effects follow the line the
    // shot really took.
    const engine::Ray ray = ShotRay();
    const std::optional<engine::RaycastHit> hit = AimedHit();
    const bool ends = HandleHit(hit) == RayOutcome::EndsShot;
    ShotEffects(hit, ray);
    // HandleHit has already arranged what follows and raised OnBulletFired, so going on would do
    // both twice.
    if (ends) return;
    StartRoutine(ZoomOutGun(), "ZoomOutGun");
    OnBulletFired.Invoke();
  }
  AmmoIn = 1;
}

// The order of the cases matters. The last living enemy is tested before the general enemy case,
// which would otherwise deal the damage at once and leave no target for the slow-motion bullet.
Gun::RayOutcome Gun::HandleHit(const std::optional<engine::RaycastHit>& hit) {
  if (!hit) {
    Recoil();
    engine::Log::Info("Nothing collided");
    return RayOutcome::FollowUp;
  }
  engine::Collider& collider = *hit->collider;
  engine::SceneObject& struck = collider.object();
  bool characterTag = struck.CompareTag("Enemy") || struck.CompareTag("Head");
  if (!characterTag) {
    if (auto* barrel = struck.GetComponent<BarrelExplosionScript>())
      barrel->DoAction();
    else
      Recoil();
    return RayOutcome::FollowUp;
  }

  bool headShot = struck.CompareTag("Head");
  // The search goes up through the parents because the struck collider, such as a head, may sit
  // below the object that holds the health.
  EnemyHealthManager* h = struck.GetComponentInParent<EnemyHealthManager>();
  GameManager* gm = GameManager::Instance();
  if (!h || !gm) {
    engine::Log::Error("Gun: a character collider without a health component or game manager");
    Recoil();
    return RayOutcome::FollowUp;
  }
  const CivilianType kind = h->civilianType;
  // With one enemy remaining, a head shot launches the bullet, as does a body shot unless
  // canTakeAllHeadShots is set. With that flag, a body shot passes 0 damage and shows the tip.
  // With two remaining, the enemy case further down applies Damage directly.
  if (kind == CivilianType::ENEMEY && gm->currentRemaingEnemies <= 1 && h->m_Health >= 1) {
    if (headShot || !gm->canTakeAllHeadShots) {
      LaunchBullet(*hit, headShot);
      return RayOutcome::EndsShot;
    }
    Recoil();
    engine::Log::Info("Here");
    if (RagdollAtOrAbove(struck)) SpawnBlood(*hit);
    h->ApplyDamage(0, false);
    gm->bodyHitLastTarget = &h->object();
    // EndsShot makes Shoot skip its own follow-up, so this branch must start the routine itself,
    // or the controller would stay in its firing state.
    StartRoutine(ZoomOutGun(), "ZoomOutGun");
    OnBulletFired.Invoke();
    if (GamePlayTipHandler* tips = GamePlayTipHandler::Instance()) tips->ShowCautionScreen("ATTENTION", "TAKE A HEADSHOT");
    return RayOutcome::EndsShot;
  }
  if (kind == CivilianType::ENEMEY && h->m_Health >= 1) {
    Recoil();
    engine::Log::Info("Here");
    if (RagdollAtOrAbove(struck)) SpawnBlood(*hit);
    h->ApplyDamage(Damage, headShot);
    return RayOutcome::FollowUp;
  }
  if (kind == CivilianType::Other || kind == CivilianType::Helper) {
    Recoil();
    h->ApplyDamage(Damage, false);
    if (RagdollAtOrAbove(struck)) SpawnBlood(*hit);
    return RayOutcome::FollowUp;
  }
  // LOCAL, CAR, or a dead enemy: only the struck collider's own object counts.
  Recoil();
  engine::Log::Info("Here");
  if (auto* own = struck.GetComponent<EnemyHealthManager>()) own->ApplyDamage(Damage, false);
  if (struck.GetComponent<engine::Ragdoll>()) SpawnBlood(*hit);
  return RayOutcome::FollowUp;
}

void Gun::ShotEffects(const std::optional<engine::RaycastHit>& hit, const engine::Ray& ray) {
  const engine::Vec3 from = MuzzlePoint ? MuzzlePoint->transform().position() : ray.origin;
  const engine::Vec3 to = hit ? hit->point : ray.origin + ray.direction * kRange;
  if (MuzzleFX && MuzzlePoint) {
    engine::Transform& muzzle = MuzzlePoint->transform();
    if (engine::SceneObject* flash = runtime().Spawn(MuzzleFX, muzzle.position(), muzzle.rotation())) {
      flash->SetParent(MuzzlePoint.get(), true);
      runtime().Destroy(flash, 3.f);
    }
  }
  const float length = glm::distance(from, to);
  // The minimum length also keeps the division below away from zero. A hit 40 units from the
  // muzzle gives a Z scale of 40.
  if (TracerFX && length > 0.5f)
    if (engine::SceneObject* tracer = runtime().Spawn(TracerFX, from, engine::LookRotation((to - from) / length)))
      tracer->transform().SetLocalScale({1.f, 1.f, length});
  if (!ImpactFX || !hit || !hit->collider) return;
  const engine::SceneObject& struck = hit->collider->object();
  // The same two tags that HandleHit takes for a character.
  if (struck.CompareTag("Enemy") || struck.CompareTag("Head")) return;
  if (engine::SceneObject* dust = runtime().Spawn(ImpactFX, hit->point, engine::LookRotation(hit->normal)))
    runtime().Destroy(dust, 3.f);
}

void Gun::Recoil() {
  if (FPSmotor) FPSmotor->Stun(KickPower);
}

void Gun::SpawnBlood(const engine::RaycastHit& hit) {
  if (!largeBloodParticle) return;
  engine::SceneObject& owner = hit.object();
  // Spawned under the struck object so that it moves along with it, then placed at the exact point
  // of the hit.
  engine::SceneObject* blood = runtime().Spawn(largeBloodParticle, &owner);
  if (!blood) return;
  blood->transform().SetPosition(hit.point);
  blood->transform().SetLocalRotation(engine::IdentityRotation());
}

void Gun::LaunchBullet(const engine::RaycastHit& hit, bool headShot) {
  engine::Vec3 position = bulletSpawnPoint ? bulletSpawnPoint->transform().position() : transform().position();
  engine::Quat rotation = bulletSpawnPoint ? bulletSpawnPoint->transform().rotation() : transform().rotation();
  engine::SceneObject* bullet = runtime().Spawn(Bullets, position, rotation);
  if (auto* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr) {
    // Set before ShotBullet starts the flight. No damage is dealt here; the bullet is given the
    // target, the point and the head-shot flag instead.
    script->Damage = Damage;
    script->ShotBullet(true, &hit.collider->object(), hit.point, headShot);
  }
  if (inputController) inputController->HideAim();
  OnBulletFired.Invoke();
}

engine::Routine Gun::ZoomOutGun() {
  co_await engine::WaitSeconds(0.5f);
  // Comes before the call to the controller, so a Reload that follows from it is not overwritten
  // with 1.
  AmmoIn = 1;
  if (inputController) inputController->BulletAnimationCompleted();
}

void Gun::UpdateGun() {
  // With an Animation on the gun the whole step is skipped: sensitivity, sway, field of view and
  // pitch stay as they are.
  if (AnimationObject || !Active) return;
  if (FPSmotor) {
    float multiplier = Zooming ? MouseSensitiveZoom : MouseSensitive;
    FPSmotor->SetSensitivity(multiplier, multiplier);
    FPSmotor->scopeSway = Zooming;
    FPSmotor->swayDegrees = SwayDegrees;
  }
  if (NormalCamera) {
    float& fov = NormalCamera->fieldOfView;
    // Closes a tenth of the remaining gap per frame. Zooming from 60 toward 20 gives 56, then
    // 52.4, and so on.
    if (!Zooming) fov += (fovTemp - fov) / 10.f;
    if (Zooming && !ZoomFOVLists.empty()) {
      // A narrower view turns more slowly: with MouseSensitive at 1, a zoomValue of 20 gives 0.32
      // and 10 gives 0.16. SetSensitivity has already run in this call, so the new value takes
      // effect on the next frame.
      MouseSensitiveZoom = zoomValue * (MouseSensitive * 0.16f / 10.f);
      fov += (zoomValue - fov) / 10.f;
    }
  }
  // Sound drops with slowed time but not below half pitch: a time scale of 0.15 still plays at
  // 0.5.
  if (audiosource) audiosource->pitch = std::max(runtime().time().timeScale, 0.5f);
}

void Gun::UpdateFixedGun() {
  if (!FPSmotor || !Active) return;
  // Half the speed picks the pace of the sway: above speed 4 it is 1.4, below 2 it is 0.02, nearly
  // still, and between them 1.
  float s = std::clamp(glm::length(FPSmotor->velocity()) * 0.5f, 0.f, 10.f);
  float f = s > 2.f ? 1.4f : (s < 1.f ? 0.02f : 1.f);
  auto t = static_cast<float>(runtime().time().time);
  // Swings around the pose stored in OnCreate, not the current one, so the model cannot drift
  // away. The vertical swing runs at twice the sideways rate.
  engine::Vec3 target = positionTemp + engine::Vec3{std::sin(f * t * 5.f) * 0.2f * 0.01f,
                                                    std::cos(f * t * 10.f) * 0.3f * 0.01f, 0.f};
  // Moves only part of the way per step, 0.08 of the gap at a step of 0.02 s. This smooths the
  // jump in the target when f changes, since f multiplies the whole running time.
  float step = runtime().time().fixedDeltaTime * 4.f;
  transform().SetLocalPosition(glm::mix(transform().localPosition(), target, step));
}
