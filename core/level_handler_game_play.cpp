/*
 * Connects one level's enemies to the start event and to the ways the level can fail. OnActivate
 * registers the listeners and starts the staggered switching-on as the flags ask. From then on
 * GameManager's event drives the alerts and gameStartAction, while path ends and deaths report
 * back to GameManager. Callbacks run later, so they hold Refs and test them before use.
 */
#include "core/level_handler_game_play.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/path_follower.h"
#include "world/attack_player_script.h"
#include "world/enemy_health_manager.h"

void LevelHandlerGamePlay::OnActivate() {
  GameManager* gm = GameManager::Instance();
  if (gm && useEvent) {
    // The listener owns this copy, so it does not need the component, and later changes to
    // `enemies` do not reach it.
    std::vector<engine::Ref<engine::SceneObject>> alerted = enemies;
    gm->gameStartedEvent.AddListener([alerted] {
      engine::Log::Info("Here");
      for (const auto& enemy : alerted)
        if (enemy) AlertEnemy(*enemy);
    });
  }
  if (addLevelFailEventOnPathComplet)
    for (const auto& enemy : enemies)
      if (enemy) FailOnPathEnd(*enemy);
  if (enableOneAfterOther) StartRoutine(EnableEnemies(), "EnableEnemies");
  if (gm) gm->gameStartedEvent.AddListener(this, &LevelHandlerGamePlay::GameStarted);
}

void LevelHandlerGamePlay::OnDeactivate() {
  if (GameManager* gm = GameManager::Instance()) gm->gameStartedEvent.RemoveListener(this, &LevelHandlerGamePlay::GameStarted);
}

void LevelHandlerGamePlay::GameStarted() { gameStartAction.Invoke(); }

engine::Routine LevelHandlerGamePlay::EnableEnemies() {
  // A copy keeps the loop's iterators valid while the routine is suspended between enemies.
  const std::vector<engine::Ref<engine::SceneObject>> queue = enemies;
  for (const auto& enemy : queue) {
    if (enemy && !enemy->activeSelf()) {
      enemy->SetActive(true);
      // One who comes on after the start gets the off-screen marker the others got at it.
      if (GameManager* gm = GameManager::Instance(); gm && gm->gameStarted) gm->ShowOffscreenIndicators();
    }
    co_await engine::EndOfFrame();
    // The upper bound never drops below the lower one: a delay of 0 gives 0.013 to 0.013, a delay
    // of 2 gives 0.013 to 2. The wait also follows entries that were already active or are gone.
    co_await engine::WaitSeconds(runtime().random().Range(kShortestGap, std::max(kShortestGap, delay)));
  }
  co_await engine::NextFrame();
}

void LevelHandlerGamePlay::AlertEnemy(engine::SceneObject& enemy) {
  if (auto* attacker = enemy.GetComponent<AttackPlayerScript>()) attacker->BulletFired();
}

void LevelHandlerGamePlay::FailOnPathEnd(engine::SceneObject& enemy) {
  auto* follower = enemy.GetComponentInChildren<engine::PathFollower>(true);
  if (!follower) return;
  // The walk is the level's clock: it waits while the player cannot act.
  follower->holdWhile = &GameManager::HoldsRules;
  engine::Ref<engine::SceneObject> walker(&enemy);
  if (auto* health = enemy.GetComponent<EnemyHealthManager>()) {
    engine::Ref<engine::PathFollower> walk(follower);
    health->ondeath.AddListener([walk] {
      GameManager* gm = GameManager::Instance();
      // Time left is distance over speed: 12 units to go at speed 3 notes 4 seconds. The speed
      // test prevents a division by zero.
      if (gm && walk && walk->isFollowing() && walk->speed > 0.f) gm->NoteSecondsToSpare(walk->remainingLength() / walk->speed);
    });
  }
  follower->pathCompleted.AddListener([walker] {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The cause is HeadShot just when the last body-hit target is this same walker, otherwise
    // Time. A walker that is gone gives Time and an empty name.
    const bool bodyHit = walker && gm->bodyHitLastTarget.get() == walker.get();
    gm->FailLevel(bodyHit ? FailCause::HeadShot : FailCause::Time, walker ? walker->name() : std::string{});
  });
}
