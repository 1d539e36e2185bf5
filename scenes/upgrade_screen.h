// The gun-upgrade screen of the main menu: its UI under a canvas (stat bars,
// the four kind tabs, the buy button, the confirmation dialog and the panel
// for too few coins, a back button) and, away from the menu's view, a stage
// with every gun's model, a backdrop, a light and the orbit camera.
#pragma once

#include <functional>

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

namespace scenes {

inline constexpr const char* kUpgradeScreen = "UpgradeScreen";

// Builds the screen under `canvas`, inactive, and returns its root (carrying GunsUpgrade).
// The root fills the canvas and draws no backdrop, so the stage shows through.
engine::SceneObject* BuildUpgradeScreen(engine::Runtime& rt, engine::SceneObject* canvas, const GameContent& content);

// The screen's back button, drawn under its dialogs: `back` leaves the screen
// (it must check that what it captured is still there).
void AddUpgradeScreenBack(engine::Runtime& rt, engine::SceneObject* screen, std::function<void()> back);

// Where the FREE COINS button of the notice of too few coins leads (the same care applies).
void WireUpgradeScreenFreeCoins(engine::SceneObject* screen, std::function<void()> freeCoins);

}  // namespace scenes
