/*
 * Drives an enemy from the first shot it hears to its escape. An alert starts the shooting routine
 * and, if so set, a countdown that OnFrame runs down to RunAfterReaction; the end of a walk can
 * arm the same countdown. RunAfterReaction then sends the path follower off, and its completion
 * reaches FalLevel. Steps that run after a wait ask CanStillAct again, because the enemy may have
 * died or been thrown meanwhile.
 */
#include "world/attack_player_script.h"

#include "core/game_manager.h"
#include "platform/captions.h"
#include "platform//engine/animation/animator.h"
#include "platform/engine/base/log.h"
#include "weapons/fps_input_controller.h"
#include "world/combat_readiness.h"
#include "world/face_toward.h"

namespace {
constexpr float kAimSeconds = 0.1f;
constexpr float kFlashSeconds = 0.05f;
constexpr float kRecoverSeconds = 0.5f;
constexpr float kLookAtDelaySeconds = 0.5f;
constexpr float kRunAfterPathEndSeconds = 2.f;
constexpr float kEscapeSpeed = 4.f;
constexpr float kResumedEscapeSpeed = 6.f;
}  // namespace

void AttackPlayerScript::OnCreate() {
  // These names must match the strings given to Invoke and CancelInvoke below.
  RegisterOperation("RunAfterReaction", &AttackPlayerScript::RunAfterReaction);
  RegisterOperation("InvokeLookAt", &AttackPlayerScript::InvokeLookAt);
  RegisterOperation("TurnOffMuzzleFlash", &AttackPlayerScript::TurnOffMuzzleFlash);
  RegisterOperation("TurnOnMuzzleFlash", &AttackPlayerScript::TurnOnMuzzleFlash);
  system = GetComponent<AIAlertSystem>();
  if (system) system->bulletFiired.AddListener(this, &AttackPlayerScript::BulletFired);
  if (EnemyHealthManager* health = OwnHealth()) health->ondeath.AddListener(this, &AttackPlayerScript::OnDeath);
  move = GetComponent<engine::PathFollower>();
  if (addOnCompletListner && move) {
    move->pathCompleted.AddListener(this, &AttackPlayerScript::PathComplete);
    HoldWalkWhileOutOfPlay();  // the walk's end starts the escape
  }
  // A blast that throws the enemy ends its fire and its flight as its death does.
  if (auto* ragdoll = GetComponent<engine::Ragdoll>()) {
    engine::Ref<AttackPlayerScript> self(this);
    engine::Ref<engine::Ragdoll> body(ragdoll);
    ragdoll->onHit.AddListener([self, body] {
      // A hit that leaves the body short of full ragdoll changes nothing here.
      if (self && body && body->isFullRagdoll()) self->OnDeath();
    });
  }
}

EnemyHealthManager* AttackPlayerScript::TargetHealth() const {
  return target ? target->GetComponent<EnemyHealthManager>() : nullptr;
}

void AttackPlayerScript::SetPose(bool aiming) {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(perimeterName, aiming);
}

void AttackPlayerScript::BulletFired() {
  engine::Log::Info("Here in the event call");
  // Nothing in this class clears the flag, so later shots do not start a second routine or restart
  // the countdown.
  if (alreadyInAction) return;
  // The dead and the thrown do not react.
  if (!CanStillAct(OwnHealth())) return;
  SetPose(true);
  WatchTarget();
  if (shoot) StartRoutine(StartShooting(), "StartShooting");
  if (canReactAndRun) {
    engine::Log::Info("Here");
    RunAfter(runAfterReactionTime);
    // Measured for SecondsToEscape; an enemy that reuses its current path is judged by the length
    // remaining on it instead.
    if (manager && !useSameWayPoint) escapeLength_ = manager->Length();
  }
  alreadyInAction = true;
  if (!yoyo && move) {
    // A pause keeps the place on the path for the Resume in RunAfterReaction, while a stopped walk
    // is replaced there by SetPath.
    if (useSameWayPoint)
      move->Pause();
    else
      move->Stop();
  }
  Invoke("InvokeLookAt", kLookAtDelaySeconds);
}

// Learns of the target's death however it comes, so that a dead target is not
// shot (and killed) again.
void AttackPlayerScript::WatchTarget() {
  EnemyHealthManager* health = TargetHealth();
  // Remembering the watched health keeps a second listener from being added to the same target.
  if (!health || watchedTarget_.get() == health) return;
  watchedTarget_ = health;
  engine::Ref<AttackPlayerScript> self(this);
  health->ondeath.AddListener([self] {
    if (self) self->targetKilled_ = true;
  });
}

void AttackPlayerScript::PathComplete() { RunAfter(kRunAfterPathEndSeconds); }

// A pending 8 seconds drops to 2 when a walk ends, but a pending 1 second stays.
void AttackPlayerScript::RunAfter(float seconds) {
  // Two triggers (the alert's reaction time and a walk's end) race: the earlier one starts the escape.
  if (!runCountdown_ || seconds < *runCountdown_) runCountdown_ = seconds;
}

void AttackPlayerScript::HoldWalkWhileOutOfPlay() {
  if (move) move->holdWhile = &GameManager::HoldsRules;
}

void AttackPlayerScript::OnFrame() {
  if (!runCountdown_) return;
  // Without a game manager the countdown runs on plain frame time.
  GameManager* gm = GameManager::Instance();
  *runCountdown_ -= gm ? gm->PlayDeltaTime() : runtime().time().deltaTime();
  if (*runCountdown_ > 0.f) return;
  runCountdown_.reset();
  RunAfterReaction();
}

// The cases go from the surest to the vaguest: an escape under way, an alert's countdown, a walk
// that will lead to an escape, then any other countdown.
std::optional<float> AttackPlayerScript::SecondsToEscape() const {
  if (canNotRunitAgain && !escaping_) return std::nullopt;  // it could not run
  if (escaping_) return move && move->speed > 0.f ? move->remainingLength() / move->speed : 0.f;
  const float wait = runCountdown_.value_or(0.f);
  if (runCountdown_ && canReactAndRun) {
    // The divisor must match the speed RunAfterReaction sets for the same case. With 5 seconds
    // left and 40 metres of separate path, the result is 5 + 40 / 4 = 15.
    const float run = useSameWayPoint ? (move ? move->remainingLength() : 0.f) / kResumedEscapeSpeed
                                      : escapeLength_ / kEscapeSpeed;
    return wait + run;
  }
  if (addOnCompletListner && move && move->isFollowing() && move->speed > 0.f) {
    const float escape = manager ? manager->Length() / kEscapeSpeed : 0.f;
    // With 6 metres left at speed 2 and an escape path of 20 metres, this gives 3 + 2 + 5 = 10
    // seconds.
    return move->remainingLength() / move->speed + kRunAfterPathEndSeconds + escape;
  }
  if (runCountdown_) return wait + (manager ? manager->Length() / kEscapeSpeed : 0.f);
  return std::nullopt;
}

void AttackPlayerScript::InvokeLookAt() {
  if (!target || !CanStillAct(OwnHealth())) return;
  FaceToward(transform(), target->transform().position());
}

engine::Routine AttackPlayerScript::StartShooting() {
  while (true) {
    co_await engine::WaitSeconds(kAimSeconds);
    if (!CanStillAct(OwnHealth())) break;
    FireAtTarget();
    co_await engine::WaitSeconds(kFlashSeconds);
    TurnOffMuzzleFlash();
    co_await engine::WaitSeconds(kRecoverSeconds);
    // Judged only after the recovery, so the aiming pose outlasts the final shot.
    if (!ShouldFireAgain()) break;
  }
  SetPose(false);
}

void AttackPlayerScript::FireAtTarget() {
  ++shotsFired_;
  if (muzzleFlash) muzzleFlash->SetActive(true);
  if (shotSound)
    if (auto* source = GetComponent<engine::AudioSource>(); source && source->isActiveAndEnabled())
      source->PlayOneShot(shotSound);
  runtime().system<engine::Captions>().Show(engine::kGunshotCaption, engine::kGunshotCaptionSeconds, transform().position());
  KillTarget();
}

void AttackPlayerScript::KillTarget() {
  if (!canDamageTarget || targetKilled_) return;
  if (EnemyHealthManager* health = TargetHealth(); health && health->m_Health > 0) {
    // Set before the call, so anything that runs from Death already finds the target marked as
    // killed.
    targetKilled_ = true;
    health->Death(true);
  }
}

bool AttackPlayerScript::ShouldFireAgain() {
  if (!CanStillAct(OwnHealth())) return false;
  if (!target) return true;  // the target is gone; the enemy fires on while it stands
  if (EnemyHealthManager* health = TargetHealth()) return health->m_Health > 0 && !targetKilled_;
  // A target without health keeps drawing fire only if it carries the player's input controller;
  // otherwise one shot ends the routine.
  return target->GetComponent<FPSInputController>() != nullptr;
}

void AttackPlayerScript::TurnOnMuzzleFlash() {
  if (muzzleFlash) muzzleFlash->SetActive(true);
  KillTarget();
  Invoke("TurnOffMuzzleFlash", kFlashSeconds);
}

void AttackPlayerScript::TurnOffMuzzleFlash() {
  if (muzzleFlash) muzzleFlash->SetActive(false);
}

void AttackPlayerScript::OnDeath() {
  // The estimate must come first: it reads the countdown, the escaping flag and the follower's
  // progress, which the lines below reset or stop.
  if (std::optional<float> left = SecondsToEscape())
    if (GameManager* gm = GameManager::Instance()) gm->NoteSecondsToSpare(*left);
  StopRoutine("StartShooting");
  CancelInvoke("RunAfterReaction");
  runCountdown_.reset();
  escaping_ = false;
  TurnOffMuzzleFlash();
  if (move) move->Stop();
}

void AttackPlayerScript::RunAfterReaction() {
  if (canNotRunitAgain) return;
  // Set before the checks below, so an escape refused there is used up as well.
  canNotRunitAgain = true;
  runCountdown_.reset();
  // Dead or thrown enemies do not run.
  if (!CanStillAct(OwnHealth())) return;
  CancelInvoke("RunAfterReaction");
  if (!move) {
    engine::Log::Warning("AttackPlayerScript: '" + object().name() + "' has no path follower to escape with");
    return;
  }
  move->speed = kEscapeSpeed;
  // Drops PathComplete, which would otherwise arm a new countdown at the end of the escape.
  // Listeners added by other components go too.
  move->pathCompleted.RemoveAllListeners();
  move->pathCompleted.AddListener(this, &AttackPlayerScript::FalLevel);
  // Repeated because OnCreate sets the hold only when addOnCompletListner is on.
  HoldWalkWhileOutOfPlay();
  escaping_ = true;
  SetPose(false);
  if (useSameWayPoint) {
    move->Resume();
    // Replaces the speed of 4 set above, so a resumed path is run at 6.
    move->ChangeSpeed(kResumedEscapeSpeed);
  } else {
    move->moveToPath = true;
    move->SetPath(manager.get());
  }
  CancelInvoke("RunAfterReaction");
}

void AttackPlayerScript::FalLevel() {
  // A character thrown or killed on its way out has not escaped.
  if (!CanStillAct(OwnHealth())) return;
  // The cause turns on whether the body the game manager recorded as last hit is this same object.
  if (GameManager* gm = GameManager::Instance())
    gm->FailLevel(gm->bodyHitLastTarget.get() == &object() ? FailCause::HeadShot : FailCause::Escaped, object().name());
}
