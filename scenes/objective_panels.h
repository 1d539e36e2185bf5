// The gameplay scene's guidance: the objective panels (the centre panel that
// types the mission out, the side panel that holds time) with their handler
// and the HUD's target line, the caution overlay, the level handler on every
// level root and the first level's tutorial.
#pragma once

#include <string>
#include <vector>

#include "core/game_content.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/objects/runtime.h"
#include "scenes/gameplay_hud.h"

class FPSInputController;

namespace scenes {

// Builds the objective panels into the HUD's objective container, the target
// line and the caution overlay into the HUD panel.
void BuildGuidance(engine::Runtime& rt, const GameplayHud& hud, const std::vector<std::string>& tips);

// Puts the level handler on a level's root, with the level's enemies and its
// settings; an enemy switched on one after another starts inactive.
void AddLevelHandler(engine::Runtime& rt, engine::SceneObject& root, const LevelHandlerContent& settings);

// The moment the player is in play on a level: the press of its objective
// panel's start button when it shows one, else the level's start (the start
// action of the level handler on `root`).
engine::Event<>& PlayBegins(const LevelGameplayContent& gameplay, engine::SceneObject& root);

// The first level's tutorial, on that level's root: the zoom slider first,
// then the fire button with a hint pointing at it.
void AddLevelOneTutorial(engine::Runtime& rt, engine::SceneObject& root, FPSInputController& input,
                         const GameplayHud& hud);

}  // namespace scenes
