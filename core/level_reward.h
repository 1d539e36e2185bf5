// The coins a won level pays: 100 for the mission, 100 per head-shot kill and
// 50 per other required kill, and the credit of an amount to the balance (the
// "coins" preference, written at once). Amounts saturate instead of wrapping.
#pragma once

#include "platform/engine/io/preferences.h"

struct LevelReward {
  static constexpr int kMission = 100;
  int headShotCoins = 0;
  int bodyShotCoins = 0;
  int total = 0;

  // The reward for `headShots` head-shot kills out of `enemies` required kills.
  static LevelReward For(int headShots, int enemies);
};

// The balance, 0 when there is none yet.
int CoinBalance(const engine::Preferences& prefs);
// Adds `amount` to the balance, writes it and returns the new balance.
int CreditCoins(engine::Preferences& prefs, int amount);
