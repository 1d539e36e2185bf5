// Counts the levels a run has played to their end. A level ends once per load
// of the gameplay scene, when its complete or fail panel shows; the tally sees
// that by the scene's load serial, so a replay or the next level counts anew.
#pragma once

#include <optional>

#include "platform/engine/objects/scene.h"

namespace app {

class LevelTally {
 public:
  // Counts the active scene's level when `levelEnded` and it was not counted yet.
  void Observe(const engine::SceneLoader& scenes, bool levelEnded);
  int ended() const { return ended_; }

 private:
  int ended_ = 0;
  std::optional<int> countedSceneId_;
};

}  // namespace app
