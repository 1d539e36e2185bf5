/*
 * Compares a loaded save record with the content limits and mends the fields that have a single
 * repair. The check stops at the first field out of range and names its path, while the repair
 * edits the record in place and returns a line for each change. Both read gun keys through
 * GunIndexOf. The repair leaves levels below 1, unknown gun keys and bad upgrade steps as they
 * are, so a repaired record can still fail the check.
 */
#include "core/game_save_range.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "core/gun_upgrades.h"
#include "core/sniper_constants.h"

namespace {

// The gun index of a key "gun_<index>" written as DataManager writes it (decimal, no sign, no leading zero).
std::optional<int> GunIndexOf(const std::string& key) {
  if (!key.starts_with(SniperConstants::gun)) return std::nullopt;
  const std::string digits = key.substr(std::string_view(SniperConstants::gun).size());
  int index = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  // Printing the number back must give the same digits, so each gun has one key: "gun_07" parses
  // to 7 but prints as "7" and is refused. "gun_3x" fails because parsing stops before the end.
  if (ec != std::errc{} || end != digits.data() + digits.size() || index < 0 || std::to_string(index) != digits)
    return std::nullopt;
  return index;
}

// Returning false lets a check store its reason and fail in one statement; `error` may be null.
bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool GameSaveDataInRange(const GameSaveData& data, const GameSaveLimits& limits, std::string* error) {
  const int levels = data.totalLevelsUnlocked;
  if (levels < 1 || levels > limits.totalLevels)
    return Refuse(error, "GameSaveData.totalLevelsUnlocked: " + std::to_string(levels) + " is not in 1.." +
                             std::to_string(limits.totalLevels));
  const bool tableAtHand = !limits.guns.empty();
  for (const auto& [key, gun] : data.gunsModels) {
    const std::string field = "GameSaveData.gunsModels[" + key + "]";
    const std::optional<int> index = GunIndexOf(key);
    // This bound also protects the indexing of limits.guns below: with 5 guns, indices 0 to 4
    // pass.
    if (!index || (tableAtHand && *index >= static_cast<int>(limits.guns.size())))
      return Refuse(error, field + ": not the key of a gun of this game");
    for (const auto& [name, step] : gun.update) {
      const std::string entry = field + ".update[" + name + "]";
      const UpgradeKind* kind = FindUpgradeKind(name);
      if (!kind) return Refuse(error, entry + ": not an upgrade");
      const size_t steps = tableAtHand ? (limits.guns[*index].upgradedata.*kind->steps).size() : SIZE_MAX;
      // The sign test must stay: without a table the limit is SIZE_MAX, and -2 cast to size_t
      // would fall below it. With a list of 3 steps, 0 to 2 pass.
      if (step < 0 || static_cast<size_t>(step) >= steps)
        return Refuse(error, entry + ": " + std::to_string(step) + " is not a step of the gun's " + name + " table");
    }
  }
  // Each key has passed the loop above, so being owned also proves that the selected index is in
  // range.
  if (!data.gunsModels.count(SniperConstants::gun + std::to_string(data.selectedGun)))
    return Refuse(error, "GameSaveData.selectedGun: gun " + std::to_string(data.selectedGun) + " is not owned");
  return true;
}

std::vector<std::string> RepairGameSaveData(GameSaveData& data, const GameSaveLimits& limits) {
  std::vector<std::string> repairs;
  if (data.totalLevelsUnlocked > limits.totalLevels) {
    repairs.push_back("GameSaveData.totalLevelsUnlocked: " + std::to_string(data.totalLevelsUnlocked) +
                      " is more than the game's " + std::to_string(limits.totalLevels) + " levels; set to " +
                      std::to_string(limits.totalLevels));
    data.totalLevelsUnlocked = limits.totalLevels;
  }
  const std::string firstGun = SniperConstants::gun + std::string("0");
  // This must come before the selection repair: with gun 0 present the search there always finds
  // an index, so `owned` can be dereferenced.
  if (!data.gunsModels.count(firstGun)) {
    data.gunsModels[firstGun] = GunsModelData{};
    repairs.push_back("GameSaveData.gunsModels: " + firstGun + " was missing; added");
  }
  if (!data.gunsModels.count(SniperConstants::gun + std::to_string(data.selectedGun))) {
    std::optional<int> owned;  // the lowest gun index owned (the keys sort as text, not by number)
    for (const auto& [key, gun] : data.gunsModels)
      if (const std::optional<int> index = GunIndexOf(key); index && (!owned || *index < *owned)) owned = index;
    repairs.push_back("GameSaveData.selectedGun: gun " + std::to_string(data.selectedGun) +
                      " is not owned; set to gun " + std::to_string(*owned));
    data.selectedGun = *owned;
  }
  return repairs;
}
