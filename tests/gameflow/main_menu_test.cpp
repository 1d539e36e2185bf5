// The real scenes over the shipped content, played through the UI pointer.
#include <algorithm>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "platform/analytics.h"
#include "platform/engine/audio/audio.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "tests/support/shipped_menu.h"
#include "ui/button_sound_handler.h"
#include "ui/main_menu.h"
#include "ui/welcome_user.h"

namespace {

// Plays the shipped menu scenes with simulated presses and checks what they leave behind: the one
// screen shown, the saved coins and volume, the ad lines in the log and the analytics records. The
// helpers read those results. The log and the records keep growing while a test runs, so a test
// either clears the log first or compares running totals. DataManager carries the chosen level and
// the wish to reopen on the level selection from one scene to the next, so such state has to be
// set before the menu opens.
class MainMenuTest : public ShippedMenuTest {
 protected:
  std::string Text(const std::string& path) { return Find(path)->GetComponent<engine::Label>()->text; }
  // The fallback of -1 tells a missing key from a stored zero, so a check for 0 proves that the
  // balance was written.
  int Coins() { return runtime().preferences().GetInt("coins", -1); }
  // Compares whole messages, so a line that merely contains the text does not count.
  int CountLog(const std::string& text) {
    const auto& entries = engine::Log::Entries();
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [&](const engine::LogEntry& e) { return e.message == text; }));
  }
  // Counts over all records so far. The cast holds only while the local analytics service is the
  // one installed.
  int CountEvent(const std::string& name) {
    int n = 0;
    for (const auto& r : static_cast<engine::LocalAnalytics&>(engine::Analytics(runtime())).records())
      n += r["event"] == name;
    return n;
  }
  // The flag must be set before the menu opens, because opening reads it and sets it back to
  // false.
  void ReturnFromLevelToLevelSelection() {
    DataManager::Instance()->showLevelSelection = true;  // what the complete panel's next button leaves
    OpenMenu();
  }
  // The instance is tested first so that this can be polled while the level is still loading and
  // there is no GameManager.
  bool GameStarted() { return GameManager::Instance() && GameManager::Instance()->gameStarted; }
};

TEST_F(MainMenuTest, FirstLaunchShowsNoCoinsAndFullVolume) {
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(ShownScreens(), std::vector<std::string>{"MainMenuScreen"});
  EXPECT_EQ(Text("MainMenuScreen/CoinBadge/Coins"), "0");
  EXPECT_EQ(Text("CoinsCounter/Balance"), "0");
  EXPECT_FLOAT_EQ(runtime().preferences().GetFloat("Sound", -1.f), 1.f);
  EXPECT_FLOAT_EQ(menu().soundSliderValue->value(), 1.f);
  EXPECT_FLOAT_EQ(runtime().system<engine::AudioSystem>().listener().volume(), 1.f);
  EXPECT_FALSE(Shown("WelcomePanel"));
  EXPECT_EQ(CountEvent("QV_mm_ld"), 1);
}

TEST_F(MainMenuTest, ButtonsSwitchToOneScreenAtATime) {
  // Each row starts on the screen the row before it left, so the rows cannot be reordered. The
  // event count is a running total: StoreBack raises it to 2 and the coin screen's Back to 3,
  // while Settings/Back returns to the main menu without adding one.
  const struct {
    const char* press;
    const char* shows;
    int mainMenuEvents;   // "MM_LD" reported so far
    const char* interstitial;  // the log line of the ad the press shows, if any
  } walk[] = {
      {"MainMenuScreen/Play", "StoreSelection", 1, "ads: show interstitial 7"},
      {"StoreSelection/StoreScreen/StoreNext", "LevelSelection", 1, nullptr},
      {"LevelSelection/Back", "StoreSelection", 1, nullptr},
      {"StoreSelection/StoreScreen/StoreUpgrade", "GunUpgrade", 1, "ads: show interstitial 1"},
      {"GunUpgrade/UpgradeScreen/Navigation/Back", "StoreSelection", 1, nullptr},
      {"StoreSelection/StoreScreen/StoreBack", "MainMenuScreen", 2, nullptr},
      {"MainMenuScreen/Settings", "Settings", 2, nullptr},
      {"Settings/Back", "MainMenuScreen", 2, nullptr},
      {"MainMenuScreen/FreeCoins", "CoinsCounter", 2, nullptr},
      {"CoinsCounter/Back", "MainMenuScreen", 3, "ads: show interstitial 0"},
  };
  for (const auto& step : walk) {
    SCOPED_TRACE(step.press);
    // Clearing the log ties the single ad line expected below to this press. The analytics records
    // are not cleared, hence the running totals in the table.
    engine::Log::Clear();
    Press(step.press);
    EXPECT_EQ(ShownScreens(), std::vector<std::string>{step.shows});
    EXPECT_EQ(CountEvent("QV_mm_ld"), step.mainMenuEvents);
    // A row without an ad line checks nothing here; it does not prove that no ad was shown.
    if (step.interstitial) {
      EXPECT_EQ(CountLog(step.interstitial), 1);
    }
    ads().CloseCard();
  }
}

TEST_F(MainMenuTest, BackFromAScreenWithoutAParentChangesNothing) {
  // BackStack is called directly, also for two screens that are not open, and the main menu has to
  // stay the only one shown each time.
  for (const char* screen : {"MainMenuScreen", "CoinsCounter", "DailyReward"}) {
    SCOPED_TRACE(screen);
    menu().BackStack(Find(screen));
    EXPECT_EQ(ShownScreens(), std::vector<std::string>{"MainMenuScreen"});
  }
}

TEST_F(MainMenuTest, EveryButtonPlaysTheClickSound) {
  // The handler is looked for on each button found under the canvas; that a sound really plays is
  // checked with a single press.
  for (engine::Button* button : Find("MainMenuCanvas")->GetComponentsInChildren<engine::Button>(true))
    EXPECT_NE(button->GetComponent<ButtonSoundHandler>(), nullptr) << button->object().name();
  engine::AudioSource& click = *SoundManager::Instance()->uiEffectSounds;
  // The source has to be silent beforehand, or a sound already playing would satisfy the last
  // check.
  ASSERT_FALSE(click.isPlaying());
  Press("MainMenuScreen/Settings");
  EXPECT_TRUE(click.isPlaying());
}

TEST_F(MainMenuTest, TheVolumeSliderSetsAndKeepsTheVolume) {
  Press("MainMenuScreen/Settings");
  const engine::Rect slider = engine::RectTransform::Of(*Find("Settings/SoundSlider")).worldRect();
  // Clicks a quarter of the way along: on a slider from x 100 to x 500 that is x 200, which should
  // give a volume of 0.25.
  ClickAt({slider.min.x + 0.25f * (slider.max.x - slider.min.x), slider.center().y});
  EXPECT_NEAR(runtime().preferences().GetFloat("Sound", -1.f), 0.25f, 0.01f);
  EXPECT_NEAR(runtime().system<engine::AudioSystem>().listener().volume(), 0.25f, 0.01f);
  // Opening the menu again shows that the slider takes up the saved value and does not put the
  // volume back to full.
  OpenMenu();
  EXPECT_NEAR(menu().soundSliderValue->value(), 0.25f, 0.01f);
  EXPECT_NEAR(runtime().system<engine::AudioSystem>().listener().volume(), 0.25f, 0.01f);
}

TEST_F(MainMenuTest, FreeCoinsArePaidOnceForAVideoWatchedToTheEnd) {
  const struct {
    const char* what;
    bool available;
    bool closedEarly;
    int paid;
  } cases[] = {{"watched", true, false, MainMenu::kFreeCoins},
               {"closed early", true, true, 0},
               {"no video", false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Availability is set before the menu opens, so the whole visit to the coin screen runs under
    // it.
    ads().settings().rewardedVideoAvailable = c.available;
    OpenMenu();
    // The balance carries over between cases, so each is measured from its own start: the second
    // begins with the kFreeCoins that the first one earned.
    const int before = Coins();
    Press("MainMenuScreen/FreeCoins");
    Press("CoinsCounter/WatchVideo");
    EXPECT_EQ(Coins(), before) << "paid before the video was watched";
    if (c.closedEarly) ads().CloseCard();
    // The time also runs in the two unpaid cases, so a payment that came late would be caught.
    StepSeconds(6.f);
    EXPECT_EQ(Coins(), before + c.paid);
    EXPECT_EQ(Text("CoinsCounter/Balance"), std::to_string(before + c.paid));
    EXPECT_EQ(Shown("CoinsCounter/NoVideo"), !c.available) << "the screen says when no video is available";
    Press("CoinsCounter/Back");
    EXPECT_EQ(ShownScreens(), std::vector<std::string>{"MainMenuScreen"});
  }
}

TEST_F(MainMenuTest, TheWelcomeGiftIsOfferedOnAReturnToTheLevelsAndPaidOnce) {
  EXPECT_FALSE(Shown("WelcomePanel")) << "offered on the plain main menu";
  const int eventsBefore = CountEvent("QV_mm_ld");
  ReturnFromLevelToLevelSelection();
  EXPECT_EQ(ShownScreens(), std::vector<std::string>{"LevelSelection"});
  EXPECT_EQ(CountEvent("QV_mm_ld"), eventsBefore);
  // Were the flag left set, the next ordinary opening of the menu would land on the level
  // selection again.
  EXPECT_FALSE(DataManager::Instance()->showLevelSelection);
  ASSERT_TRUE(Shown("WelcomePanel"));
  EXPECT_EQ(Text("WelcomePanel/Message"), WelcomeUser::kMessage);
  EXPECT_FALSE(runtime().preferences().HasKey("welcome")) << "written before the gift was taken";

  Press("WelcomePanel/Collect");
  EXPECT_EQ(Coins(), 2000);
  EXPECT_EQ(runtime().preferences().GetInt("welcome", 0), 1);
  EXPECT_TRUE(Shown("WelcomePanel/Coin0"));
  EXPECT_FALSE(Shown("WelcomePanel/Collect"));
  // Collect is hidden by now and cannot be pressed, so the method is called directly; the balance
  // must stay at 2000 and not become 4000.
  Find("WelcomePanel")->GetComponent<WelcomeUser>()->GetReward();  // a second take
  EXPECT_EQ(Coins(), 2000);
  Press("WelcomePanel/Continue");
  EXPECT_FALSE(Shown("WelcomePanel"));

  ReturnFromLevelToLevelSelection();
  EXPECT_FALSE(Shown("WelcomePanel"));
  EXPECT_EQ(Coins(), 2000);
}

TEST_F(MainMenuTest, TheWelcomePanelLeftUntakenIsOfferedAgain) {
  ReturnFromLevelToLevelSelection();
  ASSERT_TRUE(Shown("WelcomePanel"));
  EXPECT_TRUE(Shown("WelcomePanel/Continue")) << "the panel closes without the gift too";
  // Continue without Collect pays nothing and does not use up the offer, so the next return to the
  // levels shows the panel again.
  Press("WelcomePanel/Continue");
  EXPECT_FALSE(Shown("WelcomePanel"));
  EXPECT_EQ(Coins(), 0);
  ReturnFromLevelToLevelSelection();
  EXPECT_TRUE(Shown("WelcomePanel"));
  EXPECT_EQ(Coins(), 0);
}

TEST_F(MainMenuTest, TheLoadingScreenShowsItsLinesThenTheProgressOfTheLoad) {
  // The sampling below depends on this number: three lines of 48 frames give up to 144 samples,
  // enough for the 100 demanded later.
  ASSERT_EQ(content.loadingLines.size(), 3u);
  // With a second level open the expected choice is index 1, which cannot be mistaken for a
  // default of 0.
  DataManager::Instance()->NextLevelUnlock();
  OpenMenu();
  Press("MainMenuScreen/Play");
  Press("StoreSelection/StoreScreen/StoreNext");
  Press("LevelSelection/MissionSelection/PlayButton");  // the newest unlocked level, 1, is chosen on entry
  ASSERT_TRUE(ads().card()) << "the loading interstitial";
  EXPECT_FALSE(Shown("LoadingScreen")) << "its texts wait for the card to close";
  EXPECT_FALSE(ads().bannerShown());
  Press("LevelSelection/MissionSelection/PlayButton");  // a second press while loading
  ads().CloseCard();
  StepFrames(1);
  ASSERT_TRUE(Shown("LoadingScreen"));
  EXPECT_EQ(DataManager::Instance()->currentLevelSelected, 1);
  // The bar moves from the first line to the end of the load, its percentage beside it.
  std::vector<float> fills;
  // Takes the fill and its label in the same frame. The percentage is cut off, not rounded: a fill
  // of 0.567 reads "56".
  auto sample = [&] {
    fills.push_back(menu().img->fillAmount());
    EXPECT_EQ(Text("LoadingScreen/Percentage"), std::to_string(static_cast<int>(fills.back() * 100.f)));
  };
  for (const std::string& line : content.loadingLines) {
    SCOPED_TRACE(line);
    // Read before the line's 48 frames are stepped, so a different display time per line would
    // make a later pass find the wrong text.
    EXPECT_EQ(Text("LoadingScreen/Line"), line);
    for (int frame = 0; frame < 48; ++frame) {
      StepFrames(1);
      if (runtime().scenes().activeSceneName() == scenes::kMainMenuScene) sample();
    }
  }
  ASSERT_TRUE(RunUntil([&] {
    // The scene is checked before sampling, because the menu's bar may only be read while the menu
    // scene is active.
    if (runtime().scenes().activeSceneName() != scenes::kMainMenuScene) return true;
    sample();
    return false;
  }, 60));
  ASSERT_GE(fills.size(), 100u);
  // Equal neighbours pass, so the bar may stand still but may not move back.
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  // With 150 samples this reads number 50, shortly after the first of the three lines, so a bar
  // that waited for the lines to end would fail.
  EXPECT_GT(fills[fills.size() / 3], 0.2f) << "the bar moves during the lines";
  EXPECT_GT(fills.back(), 0.9f);
  EXPECT_EQ(runtime().scenes().activeSceneName(), scenes::kGamePlayScene);
  EXPECT_EQ(DataManager::Instance()->currentLevelSelected, 1);
}

TEST_F(MainMenuTest, WithoutLoadingLinesTheLoadBeginsAfterOneFrame) {
  // Emptied on the open menu itself, so it has to happen before the load is started.
  menu().stringToShow.clear();
  engine::Log::Clear();
  menu().StartGameMissionSelection();
  // The second start comes through another method, and the single "hide banner" line below shows
  // that it was ignored.
  menu().BackToLoading();  // a second start while loading
  ads().CloseCard();  // the loading interstitial
  StepFrames(3);
  EXPECT_GT(menu().img->fillAmount(), 0.f);
  EXPECT_EQ(CountLog("ads: hide banner"), 1) << "a second load was started";
}

TEST_F(MainMenuTest, TheLoadingInterstitialShowsOncePerRun) {
  // The log is not cleared between the two passes, so the count of 1 after the loop covers both.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Press("MainMenuScreen/Play");
    ads().CloseCard();
    Press("StoreSelection/StoreScreen/StoreNext");
    Press("LevelSelection/MissionSelection/PlayButton");
    ASSERT_TRUE(RunUntil([&] { return GameStarted(); }, 600));
    ads().CloseCard();
    Press("GamePlayHUD/Pause");
    Press("PausePanel/Menu");
    ads().CloseCard();
  }
  EXPECT_EQ(CountLog("ads: show interstitial 3"), 1);
}

TEST_F(MainMenuTest, TheMenuMusicStartsOnReturnAndGoesOnWhenTheMenuReloads) {
  engine::AudioSource& music = *SoundManager::Instance()->gamePlayAudioSource;
  EXPECT_EQ(music.clip, SoundManager::Instance()->mmSound);
  EXPECT_TRUE(music.isPlaying());
  StepSeconds(1.f);
  // A restarted track would be back near zero, well below the second already played.
  const float playedFor = music.time();
  OpenMenu();
  EXPECT_GE(music.time(), playedFor) << "restarted";
  // Another track is put on first, so the menu has to bring its own music back and not just leave
  // it running.
  SoundManager::Instance()->PlayMusic(SoundManager::Instance()->gpSound);
  OpenMenu();
  EXPECT_EQ(music.clip, SoundManager::Instance()->mmSound);
}

TEST_F(MainMenuTest, TheMenuRunsAtNormalSpeedWhateverTheLevelLeft) {
  const struct {
    const char* left;
    bool paused;  // else the level is lost
    float timeScale, physicsStep;  // as the level leaves them before that
  } cases[] = {{"a pause", true, 1.f, 0.02f},
               {"a pause after the bullet camera's kill", true, 1.f, 0.008f},
               {"a loss under slow fire", false, 0.15f, 0.02f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    Press("MainMenuScreen/Play");
    Press("StoreSelection/StoreScreen/StoreNext");
    Press("LevelSelection/MissionSelection/PlayButton");
    ASSERT_TRUE(RunUntil([&] { return GameStarted(); }, 600));
    ads().CloseCard();  // else no rewarded video, and no skip offer, while it shows
    // Set by hand once the level has started, and before the pause or the loss, so that the way
    // back to the menu has these values to undo.
    time().timeScale = c.timeScale;
    time().fixedDeltaTime = c.physicsStep;
    if (c.paused)
      Press("GamePlayHUD/Pause");
    else {
      GameManager::Instance()->OnPlayerHealthDown();
      Press("LevelFailPanel/Stuck/NoThanks");  // the skip offer shows first
    }
    Press(c.paused ? "PausePanel/Menu" : "LevelFailPanel/Failed/Menu");
    ASSERT_EQ(runtime().scenes().activeSceneName(), scenes::kMainMenuScene);
    // Exact comparison: both values must be set back outright, whether the level left 0.15 or 1 as
    // its speed and 0.008 or 0.02 as its step.
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_EQ(time().fixedDeltaTime, 0.02f);
    ads().CloseCard();
  }
}

}  // namespace
