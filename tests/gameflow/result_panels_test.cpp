/*
 * Plays levels to a win or a loss by reporting kills and the player's death straight to the game
 * manager, then compares the result panels with the stored coins and unlocked levels. A test opens
 * a level by its index and enemy count, reports what happened, and steps frames until the delayed
 * panel comes up. Coins live in the preferences, so a starting balance is set before the level
 * opens. Ads are installed only where a test needs them, also before the level opens.
 */
#include "core/deployment_settings.h"
#include "tests/gameflow/gameplay_fixture.h"

using ResultPanelsTest = GameplayTest;

// The win pays the reward in the frame that saves the unlock, the coins
// first; the panel then only shows it, and a second completion pays nothing.
TEST_F(ResultPanelsTest, TheWinPaysTheRewardWithTheUnlockAndThePanelPaysNothingMore) {
  runtime().preferences().SetInt("coins", 1000);
  OpenLevel(0, 3);
  // Set before the last kill, because the frame after it already pays by this count.
  gm->totalHeadShotsTaken = 1;
  for (int i = 0; i < 3; ++i) gm->OnEliminatenemies();
  StepFrames(1);
  EXPECT_EQ(SavedLevelsUnlocked(), 2);
  // 1000 plus 300. The labels below fit 100 for the win, 100 for the one head shot and 50 for each
  // of the other two kills.
  EXPECT_EQ(Coins(), 1300);
  // The coins are in before the panel is up, so paying does not depend on the panel opening.
  EXPECT_FALSE(ui->levelComplete->activeSelf());

  // A fourth kill in a level of three enemies reports the completion again.
  gm->OnEliminatenemies();
  ASSERT_TRUE(RunUntil([&] { return ui->levelComplete->activeSelf(); }, 200));
  StepFrames(2);
  EXPECT_EQ(Coins(), 1300);
  EXPECT_EQ(complete->total->text, "300");
  EXPECT_EQ(complete->headShot->text, "100");
  EXPECT_EQ(complete->boyshot->text, "100");
  EXPECT_EQ(complete->coins->text, "1300");
}

// The run ends between the win and the panel (window closed, time limit, kill):
// the next launch finds the level unlocked and its reward paid.
TEST_F(ResultPanelsTest, ARunEndingBeforeTheCompletePanelKeepsTheReward) {
  OpenLevel(0, 1);
  gm->OnEliminatenemies();
  StepFrames(1);
  Relaunch();
  EXPECT_EQ(SavedLevelsUnlocked(), 2);
  // No balance was set, so this is the reward alone: 100 for the win and 50 for one kill without a
  // head shot.
  EXPECT_EQ(runtime().preferences().GetInt("coins", 0), 150);
}

TEST_F(ResultPanelsTest, WatchingAVideoOffersTheDoubleAndClaimingPaysTwiceMoreOnce) {
  InstallAds();
  runtime().preferences().SetInt("coins", 1000);
  OpenLevel(3, 5);
  gm->totalHeadShotsTaken = 3;
  for (int i = 0; i < 5; ++i) gm->OnEliminatenemies();
  ASSERT_TRUE(RunUntil([&] { return ui->levelComplete->activeSelf(); }, 200));
  EXPECT_EQ(Coins(), 1500);
  // This label holds the balance from before the win, 1500 - 500, while the reward is already in
  // the stored coins.
  EXPECT_EQ(complete->coinsText->text, "1000");
  StepSeconds(6.f);  // the interstitial closes by itself

  complete->WatchVideosToCoins();
  EXPECT_TRUE(complete->rewardedPanel->activeSelf());
  EXPECT_EQ(complete->currentCoins->text, "500");
  EXPECT_EQ(complete->doubleCoins->text, "1000");
  complete->ClaimReward();
  // The claim adds twice the reward on top of what the win paid: 1500 + 2 * 500.
  EXPECT_EQ(Coins(), 2500);
  EXPECT_EQ(complete->coins->text, "2500") << "the panel's balance agrees with what was paid";
  EXPECT_FALSE(complete->rewardedPanel->activeSelf());

  // Once claimed, neither the keyboard shortcut nor another claim pays again.
  complete->GiveReward();
  complete->ClaimReward();
  EXPECT_FALSE(complete->rewardedPanel->activeSelf());
  EXPECT_EQ(Coins(), 2500);
}

TEST_F(ResultPanelsTest, WithoutARewardedVideoTheOffersFallBack) {
  InstallAds(false);
  OpenLevel(4, 1);
  gm->OnPlayerHealthDown();
  // With no video to offer, the loss goes straight to the plain failed panel instead of the skip
  // offer.
  EXPECT_FALSE(fail->stuck->activeSelf());
  EXPECT_TRUE(fail->failed->activeSelf());
  fail->SkipLevelButton();
  StepFrames(1);
  // Skipping still leads to the level selection, but unlocks nothing when no video was watched.
  EXPECT_EQ(data->GetTotalLevelsUnlocked(), 1);
  EXPECT_TRUE(data->showLevelSelection);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "MainMenu");
}

TEST_F(ResultPanelsTest, SkippingAFailedLevelWithAVideoUnlocksOneMore) {
  InstallAds();
  OpenLevel(0, 1);
  gm->OnPlayerHealthDown();
  StepSeconds(6.f);
  fail->SkipLevelButton();
  // Read before any further frame runs, so the unlock has to be saved within the button call
  // itself.
  EXPECT_EQ(SavedLevelsUnlocked(), 2);
  StepFrames(1);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "MainMenu");
}

TEST_F(ResultPanelsTest, TheRatePanelShowsOnceAfterTheSecondOrEighthLevel) {
  const struct {
    int level;
    // The order of the rows matters: the panel shows on the second level (index 1), and that one
    // showing keeps it away on the eighth and on the second again.
    bool shown;
  } plays[] = {{0, false}, {1, true}, {7, false}, {1, false}};
  for (const auto& play : plays) {
    OpenLevel(play.level, 1);
    gm->OnEliminatenemies();
    ASSERT_TRUE(RunUntil([&] { return ui->levelComplete->activeSelf(); }, 200));
    StepSeconds(0.6f);
    EXPECT_EQ(ui->rateUS->activeSelf(), play.shown) << "level " << play.level;
    // The key is written when the panel first shows and stays. The test on the level fits because
    // the only row of level 0 comes first.
    EXPECT_EQ(runtime().preferences().HasKey("rate_us"), play.level >= 1);
  }
}

TEST_F(ResultPanelsTest, APauseHoldsEveryPendingDelayedCall) {
  OpenLevel(1, 1);
  gm->OnEliminatenemies();
  // The panel is due about 1.5 seconds after the win. One second passes before the pause, the ten
  // paused seconds must not count, then 0.49 makes 1.49 and 0.03 more makes 1.52.
  StepSeconds(1.f);
  ui->PauseGame();
  EXPECT_TRUE(ui->pauseMenu->activeSelf());
  StepSeconds(10.f);
  EXPECT_FALSE(ui->levelComplete->activeSelf());
  ui->ResumeGame();
  EXPECT_EQ(time().timeScale, 1.f);
  StepSeconds(0.49f);
  EXPECT_FALSE(ui->levelComplete->activeSelf());
  StepSeconds(0.03f);
  EXPECT_TRUE(ui->levelComplete->activeSelf());
}

TEST_F(ResultPanelsTest, ThePausePanelShowsTheBalanceAndTheLevelsObjective) {
  runtime().preferences().SetInt("coins", 42);
  OpenLevel(2);
  ui->PauseGame();
  auto* pause = ui->pauseMenu->GetComponent<PausePanelHandler>();
  EXPECT_EQ(time().timeScale, 0.f);
  EXPECT_EQ(pause->coins->text, "42");
  EXPECT_EQ(pause->objective->text, "mission 2");
  EXPECT_EQ(pause->targetDescription->text, "target 2");
}
