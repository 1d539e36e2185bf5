/*
 * Moves a scripted shooter from alert to arrival to killing, with the flags alert and completed
 * marking how far it has come. What is seen and what does harm run separately: the StartShooting
 * routine gives flash, sound and caption, while AimAndKill, called from OnFrame, counts the aiming
 * time and deals the damage. Both judge a target by its EnemyHealthManager, and OnDeath halts path
 * and routines. The tween walk of ResetAll and Move stands apart from this sequence.
 */
#include "world/mission2_enemy_behaviour.h"

#include <algorithm>

#include "core/debug_mode.h"
#include "core/game_manager.h"
#include "platform/captions.h"
#include "platform//engine/animation/animator.h"
#include "platform/engine/base/log.h"
#include "platform/engine/input/input.h"
#include "platform/tween/tween.h"
#include "world/ai_alert_system.h"
#include "world/combat_readiness.h"
#include "world/face_toward.h"

namespace {
// Also divides the remaining path length in SecondsToKill, so the forecast follows the speed of
// the run.
constexpr float kRunSpeed = 6.f;
// These three waits make up one shot cycle, 0.1 + 0.05 + 0.5 = 0.65 s. Changing them alters the
// visible fire, not the time a kill takes.
constexpr float kAimSeconds = 0.1f;
constexpr float kFlashSeconds = 0.05f;
constexpr float kRecoverSeconds = 0.5f;
// One blow kills a target with up to 100 health; one with 250 takes three, each after a new aiming
// time.
constexpr int kKillDamage = 100;
const char* const kShootingBool = "boolShoting";
}  // namespace

void Mission2EnemyBehaviour::OnCreate() {
  RegisterOperation("AlertEnemy", &Mission2EnemyBehaviour::AlertEnemy);
  RegisterOperation("ResetAll", &Mission2EnemyBehaviour::ResetAll);
  healtManager = GetComponent<EnemyHealthManager>();
  if (healtManager) healtManager->ondeath.AddListener(this, &Mission2EnemyBehaviour::OnDeath);
  spline = GetComponent<engine::PathFollower>();
  ragdoll = GetComponent<engine::Ragdoll>();
  // The player's gun recognises hits on the bones by this tag.
  if (ragdoll)
    for (const engine::Ragdoll::Bone& bone : ragdoll->bones())
      if (bone.object) bone.object->SetTag("Enemy");
  firingSource = GetComponent<engine::AudioSource>();
  // A blast that throws the enemy ends its run and its fire as its death does.
  if (ragdoll) {
    engine::Ref<Mission2EnemyBehaviour> self(this);
    ragdoll->onHit.AddListener([self] {
      // onHit alone is not enough: a partial hit reaction leaves the attack running.
      if (self && self->ragdoll && self->ragdoll->isFullRagdoll()) self->OnDeath();
    });
  }
}

void Mission2EnemyBehaviour::OnActivate() {
  if (auto* relay = GetComponent<AIAlertSystem>()) {
    // Removing first keeps a single subscription however often the component is activated.
    relay->bulletFiired.RemoveListener(this, &Mission2EnemyBehaviour::AlertEnemy);
    relay->bulletFiired.AddListener(this, &Mission2EnemyBehaviour::AlertEnemy);
  }
}

void Mission2EnemyBehaviour::OnDeactivate() {
  if (auto* relay = GetComponent<AIAlertSystem>())
    relay->bulletFiired.RemoveListener(this, &Mission2EnemyBehaviour::AlertEnemy);
}

void Mission2EnemyBehaviour::AlertEnemy() {
  // The flag is not cleared in this class, so later alerts do not restart the run. The debug key
  // calls RunToFiringPoint directly and bypasses this check.
  if (alert || !CanStillAct(healtManager.get())) return;
  alert = true;
  RunToFiringPoint();
}

void Mission2EnemyBehaviour::RunToFiringPoint() {
  if (!spline) {
    engine::Log::Warning("Mission2EnemyBehaviour: '" + object().name() + "' has no path follower");
    return;
  }
  spline->moveToPath = true;
  spline->speed = kRunSpeed;
  // The run to the firing point leads to the kill: like the kill timer, it waits while the player cannot act.
  spline->holdWhile = &GameManager::HoldsRules;
  spline->SetPath(manger.get());
  // Replaces rather than adds: a second alert (the debug key) must not arrive twice.
  spline->pathCompleted.RemoveListener(this, &Mission2EnemyBehaviour::ReachesAtTheGivenPoint);
  spline->pathCompleted.AddListener(this, &Mission2EnemyBehaviour::ReachesAtTheGivenPoint);
}

void Mission2EnemyBehaviour::ReachesAtTheGivenPoint() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kShootingBool, true);
  // With canShoot off the enemy takes up the shooting pose, but completed stays false and OnFrame
  // never reaches AimAndKill.
  if (!canShoot) return;
  completed = true;
  // A second arrival replaces the firing routine, so two never overlap.
  StopRoutine("StartShooting");
  StartRoutine(StartShooting(), "StartShooting");
}

engine::Routine Mission2EnemyBehaviour::StartShooting() {
  // The targets are checked after each cycle, so at least one shot is shown even if none stands.
  do {
    co_await engine::WaitSeconds(kAimSeconds);
    if (muzzleFlash) muzzleFlash->SetActive(true);
    if (firingSource && shotSound && firingSource->isActiveAndEnabled()) firingSource->PlayOneShot(shotSound);
    runtime().system<engine::Captions>().Show(engine::kGunshotCaption, engine::kGunshotCaptionSeconds, transform().position());
    co_await engine::WaitSeconds(kFlashSeconds);
    if (muzzleFlash) muzzleFlash->SetActive(false);
    co_await engine::WaitSeconds(kRecoverSeconds);
  } while (AnyTargetStanding());
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kShootingBool, false);
}

EnemyHealthManager* Mission2EnemyBehaviour::HealthOf(const engine::SceneObject* character) {
  return character ? character->GetComponent<EnemyHealthManager>() : nullptr;
}

bool Mission2EnemyBehaviour::AnyTargetStanding() const {
  return std::any_of(allEnemyTarget.begin(), allEnemyTarget.end(), [](const engine::Ref<engine::SceneObject>& character) {
    EnemyHealthManager* health = HealthOf(character.get());
    return health && health->m_Health > 0;
  });
}

void Mission2EnemyBehaviour::OnFrame() {
  if (DebugMode::On(runtime())) ReadDebugKeys();
  if (!CanStillAct(healtManager.get()) || !canShoot || !completed) return;
  AimAndKill();
}

void Mission2EnemyBehaviour::ReadDebugKeys() {
  auto& input = runtime().system<engine::Input>();
  if (input.GetKeyDown(engine::Key::Space)) RunToFiringPoint();
  if (input.GetKeyDown(engine::Key::LeftShift)) ResetAll();
}

void Mission2EnemyBehaviour::AimAndKill() {
  if (allEnemyTarget.empty()) return;
  const int last = static_cast<int>(allEnemyTarget.size()) - 1;
  // The index and the list are both public, so the index is brought into range before use.
  i = std::clamp(i, 0, last);
  // Picking a target takes up this frame; aiming starts on a later one.
  if (!target) {
    target = allEnemyTarget[i];
    return;
  }
  EnemyHealthManager* health = HealthOf(target.get());
  if (!health || health->m_Health <= 0) {
    // Stays on the last entry once there: with three targets it goes 0, 1, 2 and no further.
    if (i < last) ++i;
    target = {};
    // The next target gets the full aiming time.
    if (canDamage) gamePlayTimeCalculation = 0.f;
    return;
  }
  FaceToward(transform(), target->transform().position());
  if (!canDamage) return;
  GameManager* gm = GameManager::Instance();
  // The play clock does not count while the player cannot act; without a game manager plain frame
  // time is used.
  gamePlayTimeCalculation += gm ? gm->PlayDeltaTime() : runtime().time().deltaTime();
  if (gamePlayTimeCalculation > timeToKillEnemy) {
    health->ApplyDamage(kKillDamage, false, DamageFrom::Enemy);
    gamePlayTimeCalculation = 0.f;
  }
}

void Mission2EnemyBehaviour::ResetAll() {
  currentWaypoint = 0;
  Move();
}

void Mission2EnemyBehaviour::Move() {
  // An empty list or an empty entry ends the walk here.
  if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size()) || !waypoints[currentWaypoint]) return;
  engine::Transform& point = waypoints[currentWaypoint]->transform();
  engine::Ref<Mission2EnemyBehaviour> self(this);
  engine::Tween::Move(transform(), point.position(), static_cast<float>(speedToMove)).SetLink(object()).OnComplete([self] {
    // Each finished leg starts the next: with three waypoints the index goes 0, 1, 2, and the walk
    // ends when the leg to 2 is done.
    if (!self || self->currentWaypoint >= static_cast<int>(self->waypoints.size()) - 1) return;
    ++self->currentWaypoint;
    self->Move();
  });
  engine::Tween::Rotate(transform(), point.rotation(), 0.f).SetLink(object());
}

std::optional<float> Mission2EnemyBehaviour::SecondsToKill() const {
  // No value means no kill is coming, unlike 0, which means it is due now.
  if (!alert || !canDamage || !AnyTargetStanding()) return std::nullopt;
  // After 1.5 of 2 seconds of aiming, 0.5 is left; the clamp hides a small overshoot.
  if (completed) return std::max(timeToKillEnemy - gamePlayTimeCalculation, 0.f);
  // Example: 12 m still to run at 6 m/s is 2 s, plus 2 s of aiming makes 4.
  const float run = spline && spline->isFollowing() ? spline->remainingLength() / kRunSpeed : 0.f;
  return run + timeToKillEnemy;
}

void Mission2EnemyBehaviour::OnDeath() {
  // Must come before the path is stopped, or the run would count as 0 seconds.
  if (std::optional<float> left = SecondsToKill())
    if (GameManager* gm = GameManager::Instance()) gm->NoteSecondsToSpare(*left);
  if (spline) spline->Stop();
  StopAllRoutines();
  // The routine may have been stopped between flash on and flash off, so the flash is hidden here.
  if (muzzleFlash) muzzleFlash->SetActive(false);
}
