/*
 * Each step after the cut scenes stop is skipped when its object is missing.
 */
#include "core/time_script_to_complete_level.h"

#include "core/cut_scene_control.h"
#include "core/game_manager.h"

void TimeScriptToCompleteLevel::OnActivate() {
  StopAllCutScenes(runtime());
  if (cam) cam->SetEnabled(true);
  if (GameManager* gm = GameManager::Instance()) gm->StartLevel();
}
