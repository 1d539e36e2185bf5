/*
 * Starts a coroutine that cycles the label's texts, and registers by name the operation that sets
 * loadGameplay.
 */
#include "core/loading_smooth_scene_script.h"

#include "platform/engine/ui/ui_widgets.h"

void LoadingSmoothSceneScript::OnCreate() {
  RegisterOperation("CanLoadGameplay", &LoadingSmoothSceneScript::CanLoadGameplay);
  StartRoutine(ShowLoadingTexts(), "ShowLoadingTexts");
}

void LoadingSmoothSceneScript::CanLoadGameplay() { loadGameplay = true; }

engine::Routine LoadingSmoothSceneScript::ShowLoadingTexts() {
  // An empty list must end here, since the loop indexes it and takes a remainder by its size.
  if (!loadingText || loadingTexts.empty()) co_return;
  for (size_t next = 0;; next = (next + 1) % loadingTexts.size()) {
    loadingText->text = loadingTexts[next];
    co_await engine::WaitSeconds(kSecondsPerText);
  }
}
