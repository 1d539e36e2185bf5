// The player's options panel of the settings screen: a dialog over the screen,
// opened by the screen's "PLAYER OPTIONS" button and closed by its "DONE".
#pragma once

#include "platform/engine/objects/runtime.h"

namespace scenes {

// Builds the panel (inactive) below `settingsScreen` and the button that opens it.
void BuildPlayerSettingsPanel(engine::Runtime& rt, engine::SceneObject* settingsScreen);

}  // namespace scenes
