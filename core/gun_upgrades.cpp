/*
 * Works out a gun's statistics by adding the gains of its bought steps, one upgrade kind after
 * another, to a copy of its record.
 */
#include "core/gun_upgrades.h"

#include <algorithm>

#include "core/data_manager.h"

const UpgradeKind* FindUpgradeKind(const std::string& key) {
  for (const UpgradeKind& kind : kUpgradeKinds)
    if (key == kind.key) return &kind;
  return nullptr;
}

GunsData WithSteps(const GunsData& gun, const UpgradeKind& kind, int bought) {
  GunsData upgraded = gun;
  const std::vector<UpgradeTemplate>& steps = gun.upgradedata.*kind.steps;
  // Capped at the list's length, so a saved level past the end adds just the steps that exist; a
  // count of zero or less adds nothing.
  const int count = std::min(bought, static_cast<int>(steps.size()));
  for (int i = 0; i < count; ++i) upgraded.*kind.statistic += static_cast<float>(steps[static_cast<size_t>(i)].gain);
  return upgraded;
}

GunsData WithUpgrades(const GunsData& gun, const DataManager* data, int index) {
  GunsData upgraded = gun;
  if (!data || data->CheckGunLocked(index)) return upgraded;
  // A level L means that steps 0 to L are bought.
  for (const UpgradeKind& kind : kUpgradeKinds) upgraded = WithSteps(upgraded, kind, data->GetGunsUpdate(index, kind.key) + 1);
  return upgraded;
}
