// CutSceneControl: what the level's life cycle asks of the gameplay scene's
// cut-scene manager: play one of the level's cut scenes, stop them all. The
// manager implements it; Find returns the first active component in the loaded
// scenes that does, or null, in which case the callers skip the step.
#pragma once

#include "platform/engine/objects/runtime.h"

class CutSceneControl {
 public:
  virtual ~CutSceneControl() = default;
  // False (logged) when the level has no cut scene at that number.
  virtual bool PlayCutSceneForLevel(int cutSceneNo) = 0;
  virtual void StopAllCutScenes() = 0;

  static CutSceneControl* Find(engine::Runtime& runtime);
};

// Stops all cut scenes when a cut-scene manager exists.
void StopAllCutScenes(engine::Runtime& runtime);
