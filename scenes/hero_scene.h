// The hero rig's test scene, opened from the command line: a yard with a few
// targets, the hero rig (look within limits, the four-state zoom from the
// slider) holding the selected gun's model (gun 0 without a data manager), a
// glitching sign, a beacon that flickers away when its button is pressed, the
// camera's circle opening over the first 5 s, and a MENU button (Escape too)
// that leads on to the main menu.
#pragma once

#include <vector>

#include "core/static_data.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

inline constexpr int kHeroBuildIndex = 3;
inline constexpr const char* kHeroScene = "HeroRig";

void BuildHeroScene(engine::Runtime& rt, const std::vector<GunsData>& guns);

}  // namespace scenes
