/*
 * Carries a hit through to its consequences: ApplyDamage lowers m_Health and, on the blow that
 * uses it up, calls Death, which halts the character and lets PassDamage inform the game manager.
 * ThirPersonRagdollUser subscribes to the ragdoll's events and switches the character's own body
 * and collider off and on around them. RigidbodyCollider turns its body's momentum into hit
 * reactions, limited by a timer.
 */
#include "world/enemy_health_manager.h"

#include <vector>

#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"
#include "platform/offscreen_indicator.h"

namespace {
// The off-screen indicators a death takes the character off, gathered into one
// kept list (main thread only) that Init gives room, so a death gathers them
// without allocating.
std::vector<engine::OffscreenIndicator*>& GatheredIndicators() {
  static std::vector<engine::OffscreenIndicator*> indicators;
  return indicators;
}
}  // namespace

// Example: created with health 100 and then given health 250, m_Health is still 100 here and
// becomes 250. After an early hit of 30 it is 70, no longer equal to healthAtCreation_, and stays
// 70.
void EnemyHealthManager::Init() {
  GatheredIndicators().reserve(8);
  spline = GetComponent<engine::PathFollower>();
  m_moveAnimator = GetComponent<engine::PathFollowerAnimation>();
  m_Anim = GetComponent<engine::Animator>();
  // The health set up after creation applies, unless a hit came first.
  if (m_Health == healthAtCreation_) m_Health = health;
}

void EnemyHealthManager::ApplyDamage(int damage, bool headShot, DamageFrom from) {
  engine::Log::Info("Here in the apply damamge fun");
  if (civilianType == CivilianType::Other) return;
  // Hits on the dead end here, so damage brings on Death once and the recorded source stays that
  // of the fatal blow.
  if (m_Health <= 0) return;
  // Must be stored before Death, because PassDamage picks the cause of failure from it.
  lastBlowFrom_ = from;
  // May fall below zero: 30 less 100 leaves -70, which is why the tests use <= 0 and not == 0.
  m_Health -= damage;
  if (m_Health > 0) return;
  if (headShot)
    if (GameManager* gm = GameManager::Instance()) ++gm->totalHeadShotsTaken;
  Death(civilianType == CivilianType::Helper);
}

void EnemyHealthManager::Death(bool donotPassDamage) {
  // Listeners run before the path is stopped: Mission2EnemyBehaviour::OnDeath still needs the
  // remaining path length to work out the time left.
  ondeath.Invoke();
  // The dead get no off-screen marker, now or when the markers are gathered again.
  std::vector<engine::OffscreenIndicator*>& indicators = GatheredIndicators();
  runtime().FindAll(indicators, true);
  for (engine::OffscreenIndicator* indicator : indicators) indicator->RemoveTarget(object());
  if (auto* marker = GetComponent<OffscreenIndicatorEnemies>()) runtime().Destroy(marker);
  if (spline) spline->Stop();
  if (m_moveAnimator) m_moveAnimator->SetEnabled(false);
  if (auto* ragdoll = GetComponent<engine::Ragdoll>()) {
    // The animator goes off first, so that it does not pose the bones the ragdoll is about to
    // move.
    if (m_Anim) m_Anim->SetEnabled(false);
    ragdoll->StartRagdoll();
  } else if (m_Anim) {
    m_Anim->SetTrigger("Death");
  } else if (auto* body = GetComponent<engine::PhysicsBody>()) {
    body->SetUseGravity(true);
  }
  if (!donotPassDamage) PassDamage();
  if (destroyOnKill) runtime().Destroy(&object(), 4.f);
}

void EnemyHealthManager::PassDamage() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (civilianType == CivilianType::LOCAL)
    gm->FailLevel(lastBlowFrom_ == DamageFrom::Enemy ? FailCause::Protected : FailCause::Bystander, object().name());
  else if (civilianType == CivilianType::ENEMEY)
    gm->OnEliminatenemies();
}

// Without a ragdoll or a body nothing is subscribed; a missing animator or collider is only
// logged.
void ThirPersonRagdollUser::OnStart() {
  m_Ragdoll = GetComponent<engine::Ragdoll>();
  if (!m_Ragdoll) {
    engine::Log::Error("cannot find 'RagdollManager' component.");
    return;
  }
  m_Rigidbody = GetComponent<engine::PhysicsBody>();
  if (!m_Rigidbody) {
    // The rest of the set-up acts on the body.
    engine::Log::Warning("Cannot find rigidbody");
    return;
  }
  m_Rigidbody->SetFreeze(engine::BodyFreeze::Rotation);
  m_Animator = GetComponent<engine::Animator>();
  if (!m_Animator) engine::Log::Error("Cannot find animator component.");
  m_Capsule = GetComponent<engine::Collider>();
  if (!m_Capsule) engine::Log::Error("Cannot find Collider component.");

  engine::Ref<ThirPersonRagdollUser> self(this);
  m_Ragdoll->onHit.AddListener([self] {
    if (self) self->StepAside();
  });
  m_Ragdoll->lastEvent.AddListener([self] {
    if (self) self->StepBack();
  });
  m_Ragdoll->onStartTransition.AddListener([self] {
    // A partial hit gives control back as soon as the transition starts; a full ragdoll or a
    // character getting up waits for lastEvent.
    if (self && self->m_Ragdoll && !self->m_Ragdoll->isFullRagdoll() && !self->m_Ragdoll->isGettingUp()) self->StepBack();
  });
}

void ThirPersonRagdollUser::StepAside() {
  if (m_Rigidbody) {
    m_Rigidbody->SetVelocity(engine::Vec3{0.f});
    m_Rigidbody->SetDetectCollisions(false);
    m_Rigidbody->SetKinematic(true);
  }
  if (m_Capsule) m_Capsule->SetEnabled(false);
}

// Sets fixed states instead of toggling, so being called by both events leaves the same result.
void ThirPersonRagdollUser::StepBack() {
  if (m_Rigidbody) {
    m_Rigidbody->SetDetectCollisions(true);
    m_Rigidbody->SetKinematic(false);
  }
  if (m_Capsule) m_Capsule->SetEnabled(true);
}

void RigidbodyCollider::OnActivate() {
  rb = GetComponent<engine::PhysicsBody>();
  if (!rb) engine::Log::Warning("Cannot find Rigidbody component.");
  hitTimer = hitInterval;
}

void RigidbodyCollider::OnFrame() { hitTimer += runtime().time().deltaTime(); }

// Acts only when more than hitInterval has passed since the last accepted contact. The impulse is
// velocity times mass: 80 kg at 2 m/s gives 160.
void RigidbodyCollider::OnContact(const engine::Contact& contact) {
  if (!(hitTimer > hitInterval)) return;
  if (contact.collider && rb)
    if (engine::RagdollBodyPart* part = engine::BodyPartOf(*contact.collider))
      if (engine::Ragdoll* ragdoll = part->ragdoll())
        ragdoll->StartHitReaction({part->index()}, rb->velocity() * rb->mass());
  hitTimer = 0.f;
}
