// The four kinds of gun upgrade and what buying them does. Each kind has a
// level key in the save (DataManager), a price list in the gun's record and
// the statistic its steps raise: every bought step adds its gain to that
// statistic. A gun's statistics with its upgrades are what the store and the
// upgrade screen show and what the gun plays with.
#pragma once

#include <string>
#include <vector>

#include "core/sniper_constants.h"
#include "core/static_data.h"

class DataManager;

struct UpgradeKind {
  const char* key;   // the level key in the save
  const char* name;  // as the player reads it
  const char* list;  // the price list's name in the guns' content
  std::vector<UpgradeTemplate> GunsUpgradesData::*steps;
  float GunsData::*statistic;
};

inline constexpr UpgradeKind kUpgradeKinds[] = {
    {SniperConstants::scope, "SCOPE", "scope", &GunsUpgradesData::scope, &GunsData::maxZoom},
    {SniperConstants::ammoUpdate, "AMMO", "ammo", &GunsUpgradesData::ammo, &GunsData::damage},
    {SniperConstants::muzzleUpdate, "MUZZLE", "muzzle", &GunsUpgradesData::muzzle, &GunsData::stability},
    {SniperConstants::magzineUpdate, "MAGAZINE", "magzine", &GunsUpgradesData::magzine, &GunsData::reload},
};

// The kind with level key `key`, else null.
const UpgradeKind* FindUpgradeKind(const std::string& key);

// `gun` with the first `bought` steps of `kind` added to its statistic.
GunsData WithSteps(const GunsData& gun, const UpgradeKind& kind, int bought);

// Gun `index`'s record `gun` with every step the save holds for it (none
// without a data manager or for a gun not owned).
GunsData WithUpgrades(const GunsData& gun, const DataManager* data, int index);
