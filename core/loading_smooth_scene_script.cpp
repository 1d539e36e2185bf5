/*
 * Runs the loading text as a routine started on creation, and lets a named operation set the
 * loadGameplay flag.
 */
#include "core/loading_smooth_scene_script.h"

#include "platform/engine/ui/ui_widgets.h"
#include "platform/tween/tween.h"

void LoadingSmoothSceneScript::OnCreate() {
  RegisterOperation("CanLoadGameplay", &LoadingSmoothSceneScript::CanLoadGameplay);
  StartRoutine(ShowLoadingTexts(), "ShowLoadingTexts");
}

void LoadingSmoothSceneScript::CanLoadGameplay() { loadGameplay = true; }

engine::Routine LoadingSmoothSceneScript::ShowLoadingTexts() {
  if (!loadingText) co_return;
  for (const std::string& line : loadingTexts) {
    loadingText->text = line;
    // Three lines take 1.5 s, so the final tween would end about 3.6 s after the start.
    co_await engine::WaitSeconds(kSecondsPerText);
  }
  engine::Tween::Text(*loadingText, kFinalText, kFinalTweenSeconds).SetEase(engine::Ease::Linear).SetLink(*loadingText);
}
