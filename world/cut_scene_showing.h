// Whether a cut scene has the player out of play: the cut-scene manager is
// playing one, or an in-play cut scene is running.
#pragma once

#include "platform/engine/objects/runtime.h"

bool CutSceneShowing(const engine::Runtime& runtime);
