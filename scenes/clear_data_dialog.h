// The settings screen's "CLEAR MY DATA": a button that opens a dialog asking
// to confirm. CLEAR removes the save, preferences, analytics and log
// (core/player_data_reset.h) and starts the game afresh at its consent
// screen, as on a first launch; CANCEL closes the dialog. When a file cannot
// be removed the dialog says so and stays, with CANCEL as the way on.
#pragma once

#include "platform/engine/objects/runtime.h"

namespace scenes {

// Builds the button and the dialog (inactive) below `settingsScreen`.
void BuildClearDataDialog(engine::Runtime& rt, engine::SceneObject* settingsScreen);

}  // namespace scenes
