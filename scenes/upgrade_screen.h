// The gun-upgrade screen of the main menu: its UI under a canvas (stat bars,
// the four kind tabs, the buy button, the confirmation dialog and the panel
// for too few coins, a back button) and, away from the menu's view, a stage
// with every gun's model, a backdrop, a light and the orbit camera.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

namespace scenes {

inline constexpr const char* kUpgradeScreen = "UpgradeScreen";

// Builds the screen under `canvas`, inactive, and returns its root (carrying GunsUpgrade).
// The root fills the canvas and draws no backdrop, so the stage shows through.
engine::SceneObject* BuildUpgradeScreen(engine::Runtime& rt, engine::SceneObject* canvas, const GameContent& content);

// A button on the canvas ("Upgrades") that opens `screen` in place of
// everything else on the canvas, and the screen's back button
// ("UpgradeScreen/Navigation/Back") that brings it back.
void AddUpgradeScreenEntry(engine::Runtime& rt, engine::SceneObject* canvas, engine::SceneObject* screen);

}  // namespace scenes
