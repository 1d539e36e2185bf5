// Mission2EnemyBehaviour: a scripted enemy that, on its first alert, runs along
// its path to a firing point and there shoots the characters of its target
// list one after another, each after timeToKillEnemy seconds of aiming (a
// dead target is skipped). The shots are shown by a muzzle flash and a sound
// every 0.65 s while any target stands. Its death stops everything. The run
// and the aiming count only while the player can act (GameManager's play
// clock); a death reports the time the kill still had to the game manager. In a run
// with the debug mode on, Space sends it to its firing point and Left Shift
// restarts its tween walk.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"
#include "platform/path_follower.h"
#include "platform/ragdoll.h"
#include "world/enemy_health_manager.h"

class Mission2EnemyBehaviour : public engine::Component {
 public:
  engine::Ref<EnemyHealthManager> healtManager;
  engine::Ref<engine::WaypointPath> manger;
  std::vector<engine::Ref<engine::SceneObject>> waypoints;
  int currentWaypoint = 0;
  int speedToMove = 1;
  engine::Ref<engine::PathFollower> spline;
  engine::Ref<engine::Ragdoll> ragdoll;
  bool alert = false;
  engine::Ref<engine::SceneObject> muzzleFlash;
  std::vector<engine::Ref<engine::SceneObject>> allEnemyTarget;
  bool canShoot = true;
  bool completed = false;
  float timeToKillEnemy = 2.f;
  float gamePlayTimeCalculation = 0.f;
  bool canDamage = true;
  engine::Ref<engine::AudioSource> firingSource;
  int i = 0;
  engine::Ref<engine::SceneObject> target;
  // The clip firingSource plays once per shot.
  engine::ClipPtr shotSound;

  void AlertEnemy();
  void ReachesAtTheGivenPoint();
  void ResetAll();
  void Move();
  void OnDeath();
  engine::Routine StartShooting();
  // Play seconds until the first standing target would be killed, once alerted.
  std::optional<float> SecondsToKill() const;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame() override;

 private:
  // Sends the enemy along `manger` to its firing point.
  void RunToFiringPoint();
  void ReadDebugKeys();
  void AimAndKill();
  static EnemyHealthManager* HealthOf(const engine::SceneObject* character);
  bool AnyTargetStanding() const;
};
