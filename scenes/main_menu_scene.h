// The main-menu scene: MainMenu on its canvas and every screen it switches
// (main menu, level selection, store, gun upgrade, daily reward, settings,
// coins), the welcome-gift panel and the loading screen. The store, gun-upgrade
// and level-selection screens are named roots with their way back; their
// contents are built under them. Every button plays the click sound.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

void BuildMainMenuScene(engine::Runtime& rt, const GameContent& content);

}  // namespace scenes
