/*
 * Plays levels through the game manager's own calls, OnEliminatenemies for a kill and
 * OnPlayerHealthDown for a loss, and checks what follows on the panels, the coins, the saved
 * unlocks, the analytics and the ads. A test opens a level by its zero-based index, usually with
 * an enemy count, and then brings the count down or fails the level. A win sets isCompleted within
 * the call, but its follow-up is spread over later frames, so the tests step time before they look
 * at it. Where ads matter, InstallAds comes before OpenLevel.
 */
#include <algorithm>
#include <limits>

#include "platform/engine/render/render_settings.h"
#include "tests/gameflow/gameplay_fixture.h"

using LevelLifeCycleTest = GameplayTest;

TEST_F(LevelLifeCycleTest, ThreeKillsCompleteTheLevelPayTheRewardAndUnlockTheNext) {
  OpenLevel(0, 3);
  EXPECT_TRUE(gm->gameStarted);
  EXPECT_TRUE(ui->gpPanel->activeSelf());
  EXPECT_EQ(gm->currentRemaingEnemies, 3);
  EXPECT_TRUE(input->canNotAim);  // the first level is played without aiming
  EXPECT_EQ(gm->Player->transform().position(), (engine::Vec3{0.f, 10.f, 0.f}));

  gm->OnEliminatenemies();
  gm->OnEliminatenemies();
  EXPECT_FALSE(gm->isCompleted);
  gm->OnEliminatenemies();
  EXPECT_TRUE(gm->isCompleted);
  EXPECT_FALSE(input->img->object().activeSelf());
  EXPECT_FALSE(input->normal->object().activeSelf());

  StepFrames(1);  // the completion routine goes on a frame later
  EXPECT_TRUE(LogContains("Time timescale : 1"));
  EXPECT_FALSE(ui->gpPanel->activeSelf());
  EXPECT_EQ(SavedLevelsUnlocked(), 2);
  // The clock is read once the HUD has gone, so the 1.5 s is measured from there to the complete
  // panel. The panel can only appear on a frame, hence the tolerance of one sixtieth of a second.
  const double hidden = time().time;
  ASSERT_TRUE(RunUntil([&] { return ui->levelComplete->activeSelf(); }, 200));
  EXPECT_NEAR(time().time - hidden, 1.5, 1.0 / 60 + 1e-6);

  // The total is the sum of the three rows below it: 150 + 0 + 100 = 250.
  EXPECT_EQ(complete->total->text, "250");
  EXPECT_EQ(complete->boyshot->text, "150");
  EXPECT_EQ(complete->headShot->text, "0");
  EXPECT_EQ(complete->missions->text, "100");
  EXPECT_EQ(Coins(), 250);
  EXPECT_EQ(complete->coins->text, "250");
  EXPECT_EQ(complete->coinsText->text, "500");
  // Event names count levels from 1, so index 0 reports as QV_l_1. The whole list is compared, so
  // a change of order or an extra event fails too.
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"QV_gp_ld", "QV_l_1_st", "QV_lc", "QV_l_1_ed"}));
}

TEST_F(LevelLifeCycleTest, ABystandersDeathFailsTheLevelAtAnyPoint) {
  InstallAds();
  OpenLevel(1, 3);
  EXPECT_FALSE(input->canNotAim);
  gm->OnEliminatenemies();
  gm->OnPlayerHealthDown();
  EXPECT_TRUE(gm->isCompleted);
  // Unlike a win, a loss swaps the panels within the call, so no frame is stepped before these
  // checks.
  EXPECT_TRUE(ui->levelFail->activeSelf());
  EXPECT_FALSE(ui->gpPanel->activeSelf());
  ASSERT_TRUE(ads->card());
  EXPECT_EQ(ads->card()->placement, 4);
  EXPECT_TRUE(fail->stuck->activeSelf());  // a rewarded video can skip the level
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"QV_gp_ld", "QV_l_2_st", "QV_fl", "QV_l_2_fl"}));
  // Three seconds is well past the 1.5 s a win takes to show its panel, so a completion started by
  // the kill would be seen by now.
  StepSeconds(3.f);
  EXPECT_FALSE(ui->levelComplete->activeSelf());
  EXPECT_EQ(SavedLevelsUnlocked(), 1);
}

TEST_F(LevelLifeCycleTest, OnlyWinningTheNewestUnlockedLevelUnlocksAndTheCapStopsIt) {
  // The level is an index and unlocked is a count, so the newest level is unlocked - 1. With 3
  // unlocked, winning level 2 gives 4 and winning level 0 leaves 3; a cap of 2 holds the first of
  // these at 3, a cap of 3 lets it through.
  const struct {
    int unlocked, level;
    bool capOn;
    int cap, expected;
  } cases[] = {
      {1, 0, false, 0, 2},       // the newest level
      {3, 0, false, 0, 3},       // an older one
      {3, 2, true, 2, 3},        // at the cap
      {3, 2, true, 3, 4},        // below the cap
      {kLevels, kLevels - 1, false, 0, kLevels},  // the last level
  };
  for (const auto& c : cases) {
    data->dataContainer.totalLevelsUnlocked = c.unlocked;
    OpenLevel(c.level, 1);
    gm->nextLevelUnlockFlag = c.capOn;
    gm->maximunLevelNo = c.cap;
    gm->OnEliminatenemies();
    StepFrames(2);
    EXPECT_EQ(data->GetTotalLevelsUnlocked(), c.expected) << "unlocked " << c.unlocked << " level " << c.level;
    // The starting count is put in memory only, so the save is compared just where the win has to
    // write a new one.
    if (c.expected != c.unlocked) {
      EXPECT_EQ(SavedLevelsUnlocked(), c.expected);
    }
  }
}

// A level ends once: a kill after the win, a fail after the win or a win
// after the fail changes nothing.
TEST_F(LevelLifeCycleTest, ALevelEndsOnce) {
  OpenLevel(2, 1);
  gm->OnEliminatenemies();
  gm->OnEliminatenemies();
  // Kills are still counted after the win: 1 enemy less 2 kills is -1. It is the ending that
  // happens once, not the counting.
  EXPECT_EQ(gm->currentRemaingEnemies, -1);
  // The count stops at its lowest value instead of wrapping round to a huge one.
  gm->currentRemaingEnemies = std::numeric_limits<int>::min();
  gm->OnEliminatenemies();
  EXPECT_EQ(gm->currentRemaingEnemies, std::numeric_limits<int>::min());
  gm->OnPlayerHealthDown();
  StepSeconds(2.f);
  EXPECT_TRUE(ui->levelComplete->activeSelf());
  EXPECT_FALSE(ui->levelFail->activeSelf());
  auto events = AnalyticsEvents();
  // Counting over the whole log shows a second ending as 2, even when the panels look right.
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_lc"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_fl"), 0);
}

TEST_F(LevelLifeCycleTest, AWinAfterAFailChangesNothing) {
  OpenLevel(2, 1);
  gm->OnPlayerHealthDown();
  gm->OnEliminatenemies();
  StepSeconds(2.f);
  EXPECT_TRUE(ui->levelFail->activeSelf());
  EXPECT_FALSE(ui->levelComplete->activeSelf());
  EXPECT_FALSE(gm->paidReward());
  auto events = AnalyticsEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_fl"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_lc"), 0);
}

TEST_F(LevelLifeCycleTest, SkyFogAndBannerFollowTheLevelAndTheScope) {
  InstallAds();
  OpenLevel(1);
  auto& settings = engine::RenderSettings::Of(runtime());
  EXPECT_EQ(settings.skyMaterial, gm->material[0]);
  EXPECT_TRUE(settings.fog);
  EXPECT_FLOAT_EQ(settings.fogDensity, gm->gamePlayLevelData[1].fogDensity);
  EXPECT_TRUE(ads->bannerShown());
  EXPECT_EQ(ads->bannerPlacement(), 3);
  EXPECT_TRUE(ads->IsRewardedVideoAvailable(5));  // preloaded at creation

  input->img->object().SetActive(true);
  // The banner is taken down first, so if ShowBanner brought it back while the scope image is
  // active, the check would see it.
  gm->HideBanner();
  gm->ShowBanner();
  EXPECT_FALSE(ads->bannerShown());
}
