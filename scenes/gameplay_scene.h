// The "GamePlay" scene: sun, player rig, bullet-camera rig, HUD and panels,
// one inactive root per level, and GameManager with the per-level settings.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

inline constexpr int kGamePlayBuildIndex = 2;
inline constexpr const char* kGamePlayScene = "GamePlay";

void BuildGamePlayScene(engine::Runtime& rt, const GameContent& content);

}  // namespace scenes
