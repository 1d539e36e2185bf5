/*
 * Subscribes to the game-started event on activation and drops the subscription on deactivation,
 * so a start raised while it is inactive sends nobody off. Without a follower the event is
 * ignored.
 */
#include "world/level3_cut_scene.h"

#include "core/game_manager.h"

void Level3CutScene::OnActivate() {
  if (GameManager* gm = GameManager::Instance()) gm->gameStartedEvent.AddListener(this, &Level3CutScene::OnStartGameClicked);
}

void Level3CutScene::OnDeactivate() {
  if (GameManager* gm = GameManager::Instance())
    gm->gameStartedEvent.RemoveListener(this, &Level3CutScene::OnStartGameClicked);
}

void Level3CutScene::OnStartGameClicked() {
  if (!spline) return;
  spline->SetPath(pathManger.get());
  spline->moveToPath = true;
}
