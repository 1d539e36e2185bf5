/*
 * Polls the zoom slider every frame and derives from its value which controls are visible, so the
 * tutorial keeps almost no state of its own. Nothing happens until GameManager's start event sets
 * levelStarted. The fixed-view notice runs beside this, shown by the first drag and hidden by a
 * timed routine.
 */
#include "ui/level_one_tutorial.h"

#include "core/game_manager.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/objects/runtime.h"
#include "platform/touch_input.h"
#include "weapons/fps_input_controller.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void LevelOneTutorial::OnActivate() {
  if (GameManager* gm = GameManager::Instance()) gm->gameStartedEvent.AddListener(this, &LevelOneTutorial::OnStartLevel);
  if (inputController) sliderValue = inputController->slider;
}

void LevelOneTutorial::OnFrame() {
  if (!levelStarted || !sliderValue) return;
  // The return matters as much as the hiding: the checks below would switch the controls straight
  // back on in the same frame.
  if (runtime().time().timeScale < 0.5f) {
    Show(sliderObject, false);
    Show(sliderHint, false);
    Show(shootButton, false);
    Show(shootButtonTutorial, false);
    Show(fixedViewNotice, false);
    return;
  }
  TellFixedViewOnFirstDrag();
  // The hint stays up to and including 20, the same limit that triggers the snap below, so hint
  // and fire button never show together.
  Show(sliderHint, sliderValue->value() <= kSnapAbove);
  if (sliderValue->value() <= kNoZoom) {
    Show(sliderObject, true);
    // A zoom set back to nothing (a cut scene's end) gives the slider back,
    // or the locked slider would leave no way to the fire button.
    sliderValue->interactable = true;
    Show(shootButton, false);
    Show(shootButtonTutorial, false);
  }
  // A value of 21, say, is set to 55 here, which makes the next check true within the same frame:
  // the slider shown here is hidden again at once and the fire button appears. Later frames repeat
  // this with the value already at 55.
  if (sliderValue->value() > kSnapAbove) {
    Show(sliderObject, true);
    sliderValue->interactable = false;
    sliderValue->SetValue(kSnapValue);
    Show(shootButton, false);
    Show(shootButtonTutorial, false);
  }
  if (sliderValue->value() >= kSnapValue) {
    Show(sliderObject, false);
    Show(shootButton, true);
    if (shootButtonTutorial && !shootButtonTutorial->activeInHierarchy()) shootButtonTutorial->SetActive(true);
  }
}

void LevelOneTutorial::TellFixedViewOnFirstDrag() {
  // The notice applies while the input controller has aiming switched off. A drag made while
  // aiming is allowed does not use it up.
  if (fixedViewTold || !fixedViewNotice || !inputController || !inputController->canNotAim) return;
  const auto& touch = runtime().system<engine::TouchInput>();
  if (touch.GetAxis(engine::input_names::kMouseX) == 0.f && touch.GetAxis(engine::input_names::kMouseY) == 0.f) return;
  // Set before the routine starts, so a drag that continues over the next frames does not start a
  // second one.
  fixedViewTold = true;
  fixedViewNotice->SetActive(true);
  StartRoutine(HideNoticeLater(), "HideNoticeLater");
}

engine::Routine LevelOneTutorial::HideNoticeLater() {
  // Real time, so slow motion or a pause does not stretch the wait.
  co_await engine::WaitRealSeconds(kNoticeSeconds);
  Show(fixedViewNotice, false);
}
