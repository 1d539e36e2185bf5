// One level's part of the gameplay scene, from its layout: an inactive root
// holding the ground, the boxes, the barrels, the characters with their health
// and ragdolls, and the player's start pose.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

struct LevelObjects {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* playerStart = nullptr;
  engine::SceneObject* cameraSpawn = nullptr;  // null when the level sets no camera angles
};

LevelObjects BuildLevel(engine::Runtime& rt, const LevelContent& level, int index);

}  // namespace scenes
