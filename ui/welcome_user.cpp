/*
 * Pays the gift through the preferences, where the record of it outlasts the panel.
 */
#include "ui/welcome_user.h"

#include "core/level_reward.h"
#include "core/sniper_constants.h"
#include "platform/engine/objects/runtime.h"

void WelcomeUser::OnCreate() { RegisterOperation("GetReward", &WelcomeUser::GetReward); }

void WelcomeUser::OnActivate() {
  if (textMeshUGUI) textMeshUGUI->text = kMessage;
}

void WelcomeUser::GetReward() {
  engine::Preferences& prefs = runtime().preferences();
  if (!prefs.HasKey(PreferenceKeys::welcome)) {
    // Marked before the coins are credited: a run that ends between the two writes can lose the
    // gift but not pay it twice.
    prefs.SetInt(PreferenceKeys::welcome, 1);
    CreditCoins(prefs, kGift);
  }
  for (const auto& coin : coins)
    if (coin) coin->SetActive(true);
}
