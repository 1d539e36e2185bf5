// AttackPlayerScript: an enemy that answers the player's shots. On the first
// alert of its relay it stops (or pauses) its path, takes its aiming pose,
// turns to its target after half a second, fires one shot every 0.65 s of
// scaled time with a muzzle flash and a shot sound, and, when so set, runs
// off along its escape path after its reaction time. An escape that reaches
// the end of its path fails the level. The escape starts at most once; a dead
// or thrown character neither fires nor runs, and a target it has killed is
// not shot again. The reaction time and the walks that lead to an escape
// count only while the player can act (GameManager's play clock); a death
// before the escape reports the time the escape still had to the game manager.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"
#include "platform/path_follower.h"
#include "platform/ragdoll.h"
#include "world/ai_alert_system.h"
#include "world/enemy_health_manager.h"

class AttackPlayerScript : public engine::Component {
 public:
  engine::Ref<AIAlertSystem> system;
  bool shoot = true;
  std::string perimeterName = "boolShoting";
  bool alreadyInAction = false;
  engine::Ref<engine::SceneObject> muzzleFlash;
  engine::Ref<engine::SceneObject> target;
  bool canDamageTarget = false;
  bool canReactAndRun = false;
  engine::Ref<engine::WaypointPath> manager;
  engine::Ref<engine::PathFollower> move;
  bool useSameWayPoint = false;
  bool addOnCompletListner = false;
  bool yoyo = false;
  float runAfterReactionTime = 8.f;
  bool canNotRunitAgain = false;
  // The shot sound, played once per shot on the enemy's own audio source.
  engine::ClipPtr shotSound;

  void BulletFired();
  void PathComplete();
  void RunAfterReaction();
  void FalLevel();
  void InvokeLookAt();
  void OnDeath();
  void TurnOnMuzzleFlash();
  void TurnOffMuzzleFlash();
  engine::Routine StartShooting();

  // Shots fired so far.
  int shotsFired() const { return shotsFired_; }
  // Play seconds until this enemy's escape would fail the level, while one is on its way.
  std::optional<float> SecondsToEscape() const;

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  EnemyHealthManager* OwnHealth() const { return GetComponent<EnemyHealthManager>(); }
  EnemyHealthManager* TargetHealth() const;
  void SetPose(bool aiming);
  // One shot: the flash, the sound and, when the shot kills, the target's death.
  void FireAtTarget();
  // The target's death, unless it has died already.
  void KillTarget();
  bool ShouldFireAgain();
  void WatchTarget();

  // Starts the play-clock countdown to RunAfterReaction.
  void RunAfter(float seconds);
  // Holds the path follower while the player cannot act.
  void HoldWalkWhileOutOfPlay();

  int shotsFired_ = 0;
  std::optional<float> runCountdown_;  // play seconds until RunAfterReaction
  bool escaping_ = false;
  float escapeLength_ = 0.f;  // metres of the escape path, measured when alerted
  bool targetKilled_ = false;
  engine::Ref<EnemyHealthManager> watchedTarget_;
};
