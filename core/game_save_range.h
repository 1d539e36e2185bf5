// The range check of a loaded save record against this build's content: the
// unlocked levels exist, every gun key names a gun of the table, the selected
// gun is owned, and every upgrade step is a step of that gun's price table;
// and the repair of the fields that have one safe repair.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/game_save_data.h"
#include "core/static_data.h"

struct GameSaveLimits {
  int totalLevels = 1;
  // The gun table; empty when it is not at hand (a scene built without
  // content), and then gun indices and upgrade steps need only be non-negative.
  std::span<const GunsData> guns;
};

// True when every field of `data` lies within `limits`; else false, and
// `error` names the first field out of range and why.
bool GameSaveDataInRange(const GameSaveData& data, const GameSaveLimits& limits, std::string* error);

// Repairs what has one safe repair, so that one field out of range does not
// cost the player the rest of the record: more levels unlocked than the game
// has become all of them, a missing first gun is added, and a selected gun
// that is not owned becomes the first owned gun. One line per repair, naming
// the field and what it became; none when nothing needed it.
std::vector<std::string> RepairGameSaveData(GameSaveData& data, const GameSaveLimits& limits);
