/*
 * Checks how a level's coins are worked out and how coins are added to the stored balance. Both
 * stop at the limits of int instead of wrapping round.
 */
#include "core/level_reward.h"

#include <limits>

#include "tests/support/headless_fixture.h"

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

TEST(LevelRewardTest, AHundredPlusAHundredPerHeadShotAndFiftyPerOtherKillSaturatingAtTheEnds) {
  // Three head shots among five enemies give 300, the other two kills 50 each, and with the base
  // 100 the total is 500. In the last row the other kills number -kMax, so their coins stop at
  // kMin and the total is 99; adding 100 to kMin first keeps the expected sum from overflowing.
  const struct {
    int headShots, enemies, headShotCoins, bodyShotCoins, total;
  } cases[] = {
      {0, 3, 0, 150, 250},
      {3, 3, 300, 0, 400},
      {3, 5, 300, 100, 500},
      {0, 0, 0, 0, 100},
      {kMax, kMax, kMax, 0, kMax},
      {0, kMax, 0, kMax, kMax},
      {kMax, 0, kMax, kMin, kMax + (kMin + 100)},
  };
  for (const auto& c : cases) {
    const LevelReward reward = LevelReward::For(c.headShots, c.enemies);
    EXPECT_EQ(reward.headShotCoins, c.headShotCoins) << c.headShots << " of " << c.enemies;
    EXPECT_EQ(reward.bodyShotCoins, c.bodyShotCoins) << c.headShots << " of " << c.enemies;
    EXPECT_EQ(reward.total, c.total) << c.headShots << " of " << c.enemies;
  }
}

using CoinCreditTest = HeadlessTest;

TEST_F(CoinCreditTest, ACreditIsWrittenAtOnceAndStopsAtTheLargestBalance) {
  engine::Preferences& prefs = runtime().preferences();
  EXPECT_EQ(CreditCoins(prefs, 250), 250);
  EXPECT_EQ(CreditCoins(prefs, kMax - 100), kMax);
  EXPECT_EQ(CreditCoins(prefs, 1), kMax);
  // Nothing saves explicitly before this, so the credit itself must have stored the balance.
  Relaunch();
  EXPECT_EQ(CoinBalance(runtime().preferences()), kMax);
}
