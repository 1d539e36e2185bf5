// The game's scenes and the managers that live for the whole run. Boot builds
// the managers (save data, sound, ads) once; the scenes are registered by
// build index and name and built from the loaded content.
#pragma once

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

inline constexpr int kMainMenuBuildIndex = 1;
inline constexpr const char* kMainMenuScene = "MainMenu";

// `content` must outlive the runtime's scenes.
void RegisterGameScenes(engine::Runtime& rt, const GameContent& content);
// DataManager (over the content's static data), SoundManager and the local ad service.
void BuildPersistentManagers(engine::Runtime& rt, const GameContent& content, const DeploymentSettings& settings);

}  // namespace scenes
