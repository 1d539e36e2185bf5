/*
 * Counts a level's end once per scene id, however many frames report it.
 */
#include "app/level_tally.h"

namespace app {

void LevelTally::Observe(const engine::SceneLoader& scenes, bool levelEnded) {
  if (!levelEnded || countedSceneId_ == scenes.activeSceneId()) return;
  countedSceneId_ = scenes.activeSceneId();
  ++ended_;
}

}  // namespace app
