/*
 * Checks how event names reach the records of the runtime's LocalAnalytics, and how RoundOff snaps
 * an integer to a multiple of a step.
 */
#include "platform/analytics.h"
#include "services/vuskel_analytics_manager.h"
#include "tests/support/headless_fixture.h"

using AnalyticsEventsTest = HeadlessTest;

TEST_F(AnalyticsEventsTest, EventsAreLowerCasedBehindThePrefixThroughAnAdapterMadeOnDemand) {
  EXPECT_EQ(runtime().FindObject("AnalyticsAdapter"), nullptr);
  VuskelAnalyticsManager::reportGeneralEvent("Gun_Upgrade_Entered");
  ASSERT_NE(runtime().FindObject("AnalyticsAdapter"), nullptr);

  // The scene's builder is empty, so an adapter found after the load was carried over, not
  // rebuilt.
  runtime().scenes().Register({1, "Next", [](engine::Runtime&) {}});
  runtime().scenes().LoadScene("Next");
  EXPECT_NE(runtime().FindObject("AnalyticsAdapter"), nullptr);  // survives loads
  VuskelAnalyticsManager::reportGeneralEvent("L_3_ST");

  std::vector<std::string> names;
  for (const auto& r : static_cast<engine::LocalAnalytics&>(engine::Analytics(runtime())).records())
    names.push_back(r["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"QV_gun_upgrade_entered", "QV_l_3_st"}));
}

TEST_F(AnalyticsEventsTest, RoundOffRoundsHalvesToEven) {
  // With step 20, 30 is 1.5 steps and 50 is 2.5 steps, and both go to the even 2, giving 40. A
  // step of 0 returns the input.
  const struct {
    int i, roundTo, expected;
  } cases[] = {{29, 20, 20}, {30, 20, 40}, {50, 20, 40}, {70, 20, 80}, {-30, 20, -40}, {10, 20, 0}, {7, 0, 7}};
  for (const auto& c : cases) EXPECT_EQ(VuskelAnalyticsManager::RoundOff(c.i, c.roundTo), c.expected) << c.i << "/" << c.roundTo;
}
