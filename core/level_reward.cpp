/*
 * Works out a level's coin reward and keeps the coin balance in the preferences.
 */
#include "core/level_reward.h"

#include "core/saturating_int.h"
#include "core/sniper_constants.h"

LevelReward LevelReward::For(int headShots, int enemies) {
  LevelReward reward;
  reward.headShotCoins = SaturatingMul(headShots, 100);
  // With 3 head shots out of 5 enemies this is 2 * 50 = 100, and the total is 300 + 100 + 100 =
  // 500.
  reward.bodyShotCoins = SaturatingMul(SaturatingSub(enemies, headShots), 50);
  reward.total = SaturatingAdd(SaturatingAdd(reward.headShotCoins, reward.bodyShotCoins), kMission);
  return reward;
}

int CoinBalance(const engine::Preferences& prefs) { return prefs.GetInt(SniperConstants::coins, 0); }

int CreditCoins(engine::Preferences& prefs, int amount) {
  const int balance = SaturatingAdd(CoinBalance(prefs), amount);
  prefs.SetInt(SniperConstants::coins, balance);
  return balance;
}
