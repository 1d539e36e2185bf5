// The hero rig's test scene, opened from the command line: a yard with a few
// targets, the hero rig (look within limits, the four-state zoom from the
// slider), a glitching sign, a beacon that flickers away when its button is
// pressed, and the camera's circle opening over the first 5 s.
#pragma once

#include "platform/engine/objects/runtime.h"

namespace scenes {

inline constexpr int kHeroBuildIndex = 3;
inline constexpr const char* kHeroScene = "HeroRig";

void BuildHeroScene(engine::Runtime& rt);

}  // namespace scenes
