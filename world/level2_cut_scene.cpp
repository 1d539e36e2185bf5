/*
 * Runs the cut scene as two timed steps: OnActivate schedules StartDelay, which hides the play and
 * shows the scene, and OnCompleteCutScene, which puts the play back. The flag inCutScene_ lets the
 * second step act only after the first, so the game manager's count of showing cut scenes is
 * lowered only for a scene that raised it. Deactivation drops pending steps and ends a running
 * scene.
 */
#include "world/level2_cut_scene.h"

#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/first_person.h"
#include "weapons/fps_input_controller.h"

void Level2CutScene::OnCreate() {
  // Invoke finds its target by these strings, so they must match the names used in OnActivate.
  RegisterOperation("StartDelay", &Level2CutScene::StartDelay);
  RegisterOperation("OnCompleteCutScene", &Level2CutScene::OnCompleteCutScene);
  RegisterOperation("AlertAll", &Level2CutScene::AlertAll);
}

void Level2CutScene::AlertAll() {
  for (auto& enemy : enemyBehaviour)
    if (enemy) enemy->AlertEnemy();
}

void Level2CutScene::OnActivate() {
  Invoke("StartDelay", static_cast<float>(delay));
  // Both times count from activation: with delay 3 and timeOfcutscene 10 the scene runs from
  // second 3 to second 10, so for 7 seconds. Otherwise no end is scheduled and StartDelay ends the
  // scene itself.
  if (timeOfcutscene > static_cast<float>(delay)) Invoke("OnCompleteCutScene", timeOfcutscene);
}

void Level2CutScene::OnDeactivate() {
  CancelInvoke();
  if (inCutScene_) OnCompleteCutScene();
}

void Level2CutScene::StartDelay() {
  // A level already won or lost shows its result panel; no cut scene covers it.
  if (GameManager* gm = GameManager::Instance(); gm && gm->isCompleted) {
    // Drops the scheduled end as well, since there will be nothing to end.
    CancelInvoke();
    return;
  }
  inCutScene_ = true;
  if (GameManager* gm = GameManager::Instance()) ++gm->inPlayCutScenesShowing;  // the player is out of play
  if (cam) cam->SetEnabled(true);
  engine::FirstPersonController* controller = nullptr;
  if (inputController) {
    if (auto* handler = inputController->GetComponent<engine::GunHandler>()) handler->HideGun();
    if (auto* input = inputController->GetComponent<FPSInputController>()) input->HideAim();
    controller = inputController->GetComponent<engine::FirstPersonController>();
    if (controller) controller->SetGunVisible(false);
  }
  if (directior) {
    directior->clock = engine::TimelineClock::UnscaledTime;
    directior->wrapMode = engine::TimelineWrap::None;
    directior->Play();
  }
  if (gamePlay) gamePlay->SetActive(false);
  if (cutScene) cutScene->SetActive(true);
  if (controller) controller->StopAllPlayerRotation();
  if (changePlayerPosition && playerPosition && inputController) {
    engine::Transform& pose = playerPosition->transform();
    inputController->transform().SetPositionAndRotation(pose.position(), pose.rotation());
  }
  for (auto& extra : extraStuffToTurnOn)
    if (extra) extra->SetActive(true);
  if (timeOfcutscene <= static_cast<float>(delay)) {
    engine::Log::Warning("Level2CutScene on '" + object().name() + "': timeOfcutscene " +
                         std::to_string(timeOfcutscene) + " is not after delay " + std::to_string(delay) +
                         "; the cut scene ends at once");
    // Comes last, so that the end undoes a complete start, the extra objects included.
    OnCompleteCutScene();
  }
}

void Level2CutScene::OnCompleteCutScene() {
  // Reached from the timer, from deactivation and from StartDelay; only the first call after a
  // start does anything.
  if (!inCutScene_) return;
  inCutScene_ = false;
  // The test above zero keeps the count from going negative if it was reset during the scene.
  if (GameManager* gm = GameManager::Instance(); gm && gm->inPlayCutScenesShowing > 0) --gm->inPlayCutScenesShowing;
  if (directior) directior->Stop();
  if (cam) cam->SetEnabled(false);
  if (inputController) {
    if (auto* handler = inputController->GetComponent<engine::GunHandler>()) handler->ShowGun();
    if (auto* controller = inputController->GetComponent<engine::FirstPersonController>()) {
      controller->SetGunVisible(true);
      // Serves only as a switch here: if it is set, the controller's camera is reset.
      if (cameraRotation) {
        controller->ResetCamera();
        controller->UpdateCameraRotation();
      }
    }
  }
  // A level that ended during the cut scene keeps its result panel alone on screen.
  const GameManager* gm = GameManager::Instance();
  // With no game manager the play objects come back regardless.
  if (gamePlay && !(gm && gm->isCompleted)) gamePlay->SetActive(true);
  if (inputController)
    if (auto* input = inputController->GetComponent<FPSInputController>()) input->DoNotZoom();
  if (GameManager* manager = GameManager::Instance()) {
    manager->ResetAllCutSceneText();
    manager->ShowOffscreenIndicators();
  }
  for (auto& extra : extraStuffToTurnOn)
    if (extra) extra->SetActive(false);
}
