// The settings screen's "CLEAR MY DATA": a button that opens a dialog asking
// to confirm. CLEAR removes the save, preferences, analytics and log
// (core/player_data_reset.h) and starts the game afresh at its consent
// screen, as on a first launch; CANCEL closes the dialog. When a file cannot
// be removed the dialog says so and stays, with CANCEL as the way on.
#pragma once

#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_widgets.h"

namespace scenes {

// The button that opens the dialog, in the screen's top-right corner: made
// before the screen's other dialogs, so that they draw over it.
engine::Button* NewClearDataButton(engine::Runtime& rt, engine::SceneObject* settingsScreen);
// The dialog (inactive) below `settingsScreen`, opened by `opener`: made after
// the screen's other dialogs, so that it draws over their buttons. The
// screen's corner buttons hide while it or the player options are shown.
void BuildClearDataDialog(engine::Runtime& rt, engine::SceneObject* settingsScreen, engine::Button& opener);

}  // namespace scenes
