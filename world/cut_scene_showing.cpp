/*
 * Asks the manager first and searches for Level2CutScene components only when it is not playing;
 * nothing is kept between calls.
 */
#include "world/cut_scene_showing.h"

#include <algorithm>

#include "world/cut_scene_manager.h"
#include "world/level2_cut_scene.h"

bool CutSceneShowing(const engine::Runtime& runtime) {
  if (auto* manager = runtime.FindFirst<CutSceneManager>(); manager && manager->isPlaying()) return true;
  const auto scenes = runtime.FindAll<Level2CutScene>();
  return std::any_of(scenes.begin(), scenes.end(), [](const Level2CutScene* c) { return c->inCutScene(); });
}
