// Clearing the player's data: the save file, the preferences, the analytics
// and the log are removed from the data folder (with what each keeps beside
// it: an older half, a copy kept aside, a temporary file), and the game's
// state in memory goes back to a first launch's. Other files of the folder
// (its lock) stay. In the browser the removals reach the page's store like
// any other change of the folder.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/objects/runtime.h"

// The files that could not be removed (each logged); empty when all went.
// A kind of data whose files all went starts afresh in memory too; one with a
// file left keeps its state, so memory and folder never disagree.
std::vector<std::filesystem::path> ClearPlayerData(engine::Runtime& runtime);
