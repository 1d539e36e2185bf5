// Health and death of every character that can be shot. The character's kind
// decides what its death means: a kill, a failed level, or nothing. Death
// raises the death event, takes the character off every off-screen indicator,
// stops the character's path, throws it into its ragdoll (or plays the death
// animation, or lets it fall), reports to the game manager and optionally
// removes it four seconds later. A bystander's death fails the level: as
// "bystander" when the player's shot dealt it, as "protected" when an enemy did.
//
// ThirPersonRagdollUser keeps a character's own body and capsule out of the
// ragdoll's way; RigidbodyCollider knocks the body parts it strikes.
#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/path_follower.h"
#include "platform/ragdoll.h"
#include "world/civilian_type.h"

// Who dealt a blow: the player (a shot, or a blast a shot set off) or an enemy.
enum class DamageFrom { Player, Enemy };

class EnemyHealthManager : public engine::Component {
 public:
  CivilianType civilianType = CivilianType::ENEMEY;
  engine::Ref<engine::PathFollower> spline;
  engine::Ref<engine::PathFollowerAnimation> m_moveAnimator;
  engine::Ref<engine::Animator> m_Anim;
  int health = 100;
  int m_Health = 0;
  engine::Event<> ondeath;
  bool destroyOnKill = false;

  void Init();
  void ApplyDamage(int damage, bool headShot, DamageFrom from = DamageFrom::Player);
  void Death(bool donotPassDamage);

 protected:
  // Standing from its creation, so that an alert or a hit that comes before its
  // first frame (the level's start) finds it alive.
  void OnCreate() override { m_Health = healthAtCreation_ = health; }
  void OnStart() override { Init(); }

 private:
  void PassDamage();

  int healthAtCreation_ = 0;
  DamageFrom lastBlowFrom_ = DamageFrom::Player;
};

class ThirPersonRagdollUser : public engine::Component {
 public:
  engine::Ref<engine::Ragdoll> m_Ragdoll;
  engine::Ref<engine::Collider> m_Capsule;
  engine::Ref<engine::PhysicsBody> m_Rigidbody;
  engine::Ref<engine::Animator> m_Animator;

 protected:
  void OnStart() override;

 private:
  void StepAside();
  void StepBack();
};

class RigidbodyCollider : public engine::Component {
 public:
  engine::Ref<engine::PhysicsBody> rb;
  float hitInterval = 1.f;
  float hitTimer = 0.f;

 protected:
  void OnActivate() override;
  void OnFrame() override;
  void OnContact(const engine::Contact& contact) override;
};
