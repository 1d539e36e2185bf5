#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_session.h"
#include "app/autopilot.h"
#include "core/game_content.h"
#include "core/game_save_data.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/app_paths.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"
#include "platform/engine/io/preferences.h"
#include "tests/support/file_faults.h"

namespace {

struct GameRun {
  int exitCode;
  engine::Json result;
};

// A data folder of its own for one test, removed afterwards.
class DataFolder {
 public:
  explicit DataFolder(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / ("sniper-autoplay-" + std::to_string(::getpid()) + "-" + name)) {
    std::filesystem::remove_all(path_);
  }
  ~DataFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

  std::optional<GameSaveData> SaveFile() const {
    auto text = engine::ReadWholeFile(SniperConstants::dataFilepath({engine::kApplicationIdentifier, path_}));
    return text ? DecodeGameSaveData(*text, nullptr) : std::nullopt;
  }
  int LevelsUnlockedInSaveFile() const {
    auto saved = SaveFile();
    return saved ? saved->totalLevelsUnlocked : -1;
  }
  int Coins() const { return engine::Preferences(path_ / "preferences.json").GetInt("coins", -1); }
  int LoggedAdShows() const {
    std::ifstream log(path_ / "sniper.log");
    int shows = 0;
    for (std::string line; std::getline(log, line);) shows += line.find("ads: show") != std::string::npos ? 1 : 0;
    return shows;
  }
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> events;
    std::ifstream file(path_ / "analytics.jsonl");
    for (std::string line; std::getline(file, line);) events.push_back(engine::Json::parse(line)["event"]);
    return events;
  }

 private:
  std::filesystem::path path_;
};

GameRun RunGame(const DataFolder& data, CommandLine options) {
  options.headless = true;
  options.dataDir = data.path().string();
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  int code = app::RunGame(options, out, err);
  EXPECT_EQ(err.str(), "");
  return {code, engine::Json::parse(out.str())};
}

GameRun Play(const DataFolder& data, int level, AutoplayMode mode, double maxSeconds = 120.0) {
  CommandLine options;
  options.level = level;
  options.autoplay = mode;
  options.maxSeconds = maxSeconds;
  return RunGame(data, options);
}

std::vector<std::string> Tail(const std::vector<std::string>& events, size_t n) {
  return {events.end() - static_cast<long>(std::min(n, events.size())), events.end()};
}

// What each shipped level asks of a player, read from its content.
struct LevelFacts {
  int enemies;
  bool headShots;  // the last kill must be a head shot
  bool flees;      // an enemy runs off or a gunman kills once alerted
  bool bystander;
};

std::vector<LevelFacts> ShippedLevels() {
  std::vector<LevelFacts> facts;
  for (const LevelContent& level : LoadGameContent(DefaultContentFolder()).levels) {
    const auto& characters = level.layout.characters;
    const bool flees = std::ranges::any_of(characters, [](const CharacterContent& c) {
      return c.mission2 || (c.attack && (c.attack->canReactAndRun || c.attack->addOnCompletListner));
    });
    facts.push_back({level.gameplay.totalEnemiesToDestroy, level.gameplay.takeAllHeadShots, flees,
                     app::LevelHasBystander(level.layout)});
  }
  return facts;
}

// 100 for the mission, 100 per head shot and 50 per other kill.
int Reward(int kills, int headShots) { return 100 + 100 * headShots + 50 * (kills - headShots); }

constexpr int kWelcomeGift = 2000;

// The coins spent on what the save file says is owned: guns past the first
// and every upgrade step up to the one bought last.
int Spent(const GameSaveData& saved, const std::vector<GunsData>& guns) {
  int spent = 0;
  for (const auto& [name, gun] : saved.gunsModels) {
    const size_t index = std::stoul(name.substr(name.find('_') + 1));
    const GunsData& table = guns.at(index);
    if (index > 0) spent += table.cashPrise;
    const std::map<std::string, const std::vector<UpgradeTemplate>*> steps = {
        {SniperConstants::ammoUpdate, &table.upgradedata.ammo}, {SniperConstants::magzineUpdate, &table.upgradedata.magzine},
        {SniperConstants::muzzleUpdate, &table.upgradedata.muzzle}, {SniperConstants::scope, &table.upgradedata.scope}};
    for (const auto& [kind, last] : gun.update)
      for (int step = 0; step <= last; ++step) spent += steps.at(kind)->at(static_cast<size_t>(step)).price;
  }
  return spent;
}

}  // namespace

TEST(Autoplay, WinsEveryLevelPlayedAloneOneAfterAnother) {
  DataFolder data("campaign");
  const std::vector<LevelFacts> levels = ShippedLevels();
  const int count = static_cast<int>(levels.size());
  int coins = 0;
  for (int level = 0; level < count; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const LevelFacts& l = levels[static_cast<size_t>(level)];
    GameRun run = Play(data, level, AutoplayMode::Play);
    EXPECT_EQ(run.exitCode, 0) << run.result.dump();
    EXPECT_EQ(run.result["result"], "complete");
    EXPECT_EQ(run.result["kills"], l.enemies);
    const int headShots = run.result["headShots"];
    if (l.headShots) {
      EXPECT_GE(headShots, 1);
    }
    EXPECT_EQ(run.result["reward"], Reward(l.enemies, headShots));
    coins += Reward(l.enemies, headShots);
    EXPECT_EQ(run.result["coins"], coins);
    EXPECT_EQ(data.Coins(), coins);
    // Each win of the newest level unlocks the next; the last unlocks nothing more.
    EXPECT_EQ(run.result["levelsUnlocked"], std::min(level + 2, count));
    EXPECT_EQ(run.result["saved"], true);
    EXPECT_EQ(data.LevelsUnlockedInSaveFile(), std::min(level + 2, count));
    const std::string n = std::to_string(level + 1);
    EXPECT_EQ(Tail(data.AnalyticsEvents(), 4),
              (std::vector<std::string>{"QV_gp_ld", "QV_l_" + n + "_st", "QV_lc", "QV_l_" + n + "_ed"}));
  }
}

// From launch, through the menus and the shops, the autopilot wins every level
// in turn; what it holds at the end is the welcome gift and the rewards less
// what it bought.
TEST(Autoplay, FromLaunchItWinsTheWholeCampaign) {
  DataFolder data("whole-campaign");
  const std::vector<LevelFacts> levels = ShippedLevels();
  const int count = static_cast<int>(levels.size());
  CommandLine options;  // as `sniper --headless --autoplay --data-dir D`: every level by default
  options.autoplay = AutoplayMode::Play;
  GameRun run = RunGame(data, options);
  EXPECT_EQ(run.exitCode, 0) << run.result.dump();
  EXPECT_EQ(run.result["result"], "complete");
  EXPECT_EQ(run.result["level"], count - 1);
  EXPECT_EQ(data.LevelsUnlockedInSaveFile(), count);

  const std::vector<std::string> events = data.AnalyticsEvents();
  std::vector<std::string> ended;
  std::ranges::copy_if(events, std::back_inserter(ended), [](const std::string& e) { return e.ends_with("_ed"); });
  std::vector<std::string> expected;
  for (int level = 1; level <= count; ++level) expected.push_back("QV_l_" + std::to_string(level) + "_ed");
  EXPECT_EQ(ended, expected);
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_fl"), 0);

  const std::optional<GameSaveData> saved = data.SaveFile();
  ASSERT_TRUE(saved);
  const int rewards = data.Coins() - kWelcomeGift + Spent(*saved, LoadGameContent(DefaultContentFolder()).staticData.gunData);
  // Every kill pays 50 or, as a head shot, 100; each head-shot level ends with one.
  int least = 0, most = 0;
  for (const LevelFacts& l : levels) {
    least += Reward(l.enemies, l.headShots ? 1 : 0);
    most += Reward(l.enemies, l.enemies);
  }
  EXPECT_GE(rewards, least);
  EXPECT_LE(rewards, most);
  EXPECT_EQ((rewards - least) % 50, 0);
  EXPECT_EQ(run.result["coins"], data.Coins());

  // Every press of the run led somewhere: the log holds no error.
  std::ifstream log(data.path() / "sniper.log");
  for (std::string line; std::getline(log, line);) EXPECT_FALSE(line.starts_with("[error]")) << line;
}

// Left alone after one shot into the air, a level with a runaway or a gunman
// is lost; a blunder that shoots a bystander loses any level that has one.
TEST(Autoplay, EveryLevelWithARunawayIsLostIdleAndEveryLevelWithABystanderByABlunder) {
  const std::vector<LevelFacts> levels = ShippedLevels();
  for (int level = 0; level < static_cast<int>(levels.size()); ++level) {
    const LevelFacts& l = levels[static_cast<size_t>(level)];
    for (auto [mode, applies] : {std::pair{AutoplayMode::Idle, l.flees}, std::pair{AutoplayMode::Blunder, l.bystander}}) {
      if (!applies) continue;
      SCOPED_TRACE("level " + std::to_string(level) + (mode == AutoplayMode::Idle ? " idle" : " blunder"));
      DataFolder data("lost-" + std::to_string(level));
      GameRun run = Play(data, level, mode);
      EXPECT_EQ(run.exitCode, 1) << run.result.dump();
      EXPECT_EQ(run.result["result"], "failed");
      EXPECT_EQ(data.LevelsUnlockedInSaveFile(), 1);
    }
  }
}

// The human-limited player wins mission 2 (a cut scene alerts its gunman), and
// its seed repeats a run to the frame.
TEST(Autoplay, TheHumanPlayerWinsMissionTwoAndItsSeedRepeatsTheRun) {
  DataFolder data("human-2");
  CommandLine options;
  options.level = 1;
  options.autoplay = AutoplayMode::Human;
  options.seed = 5;
  GameRun first = RunGame(data, options);
  EXPECT_EQ(first.exitCode, 0) << first.result.dump();
  EXPECT_EQ(first.result["kills"], 2);
  EXPECT_FALSE(first.result.contains("cause"));
  DataFolder again("human-2-again");
  GameRun second = RunGame(again, options);
  for (GameRun* run : {&first, &second}) run->result.erase("wallSeconds");
  EXPECT_EQ(second.result, first.result);
}

// From launch, through the menus and the shops, the human-limited player wins
// every mission on each of three seeds. It prints each mission's time to
// spare: the least time a fail rule still had when its character fell.
TEST(Autoplay, FromLaunchTheHumanPlayerWinsTheWholeCampaignOnThreeSeeds) {
  const int count = static_cast<int>(ShippedLevels().size());
  for (unsigned long long seed : {1ull, 2ull, 3ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    DataFolder data("human-campaign-" + std::to_string(seed));
    CommandLine options;  // as `sniper --headless --autoplay=human --seed S --data-dir D`
    options.autoplay = AutoplayMode::Human;
    options.seed = seed;
    GameRun run = RunGame(data, options);
    EXPECT_EQ(run.exitCode, 0) << run.result.dump();
    EXPECT_EQ(run.result["level"], count - 1);
    EXPECT_EQ(data.LevelsUnlockedInSaveFile(), count);
    const std::vector<std::string> events = data.AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "QV_fl"), 0);
    std::vector<std::string> spare;
    for (const char* name : {"sniper.log.1", "sniper.log"}) {
      std::ifstream log(data.path() / name);
      for (std::string line; std::getline(log, line);)
        if (const size_t at = line.find("GameManager: level "); at != std::string::npos && line.find(" is won;") != std::string::npos)
          spare.push_back(line.substr(at + 13));
    }
    EXPECT_EQ(spare.size(), static_cast<size_t>(count));
    std::cout << "human player, seed " << seed << ":\n";
    for (const std::string& line : spare) std::cout << "  " << line << "\n";
  }
}

// From launch the autopilot accepts the terms and goes through the menus for
// each level: on the first visit it cannot afford anything; back from the
// first win it takes the welcome gift, buys the second gun and its first
// scope; after the second win it can afford the gun's first ammunition.
TEST(Autoplay, FromLaunchItPlaysLevelAfterLevelThroughTheMenusAndShops) {
  DataFolder data("menus");
  CommandLine options;
  options.autoplay = AutoplayMode::Play;
  options.maxLevels = 3;
  GameRun run = RunGame(data, options);
  EXPECT_EQ(run.exitCode, 0) << run.result.dump();
  EXPECT_EQ(run.result["result"], "complete");
  EXPECT_EQ(run.result["level"], 2);
  // Three wins from one unlocked level unlock a fourth.
  EXPECT_EQ(data.LevelsUnlockedInSaveFile(), 4);
  const int gift = 2000, rewards = 150 + 200 + 200, secondGun = 1500, scope = 400, ammo = 300;
  EXPECT_EQ(data.Coins(), gift + rewards - secondGun - scope - ammo);
  EXPECT_EQ(run.result["coins"], data.Coins());
  const std::optional<GameSaveData> saved = data.SaveFile();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->selectedGun, 1);
  ASSERT_EQ(saved->gunsModels.size(), 2u);
  EXPECT_EQ(saved->gunsModels.at("gun_0").update, (std::map<std::string, int>{}));
  EXPECT_EQ(saved->gunsModels.at("gun_1").update, (std::map<std::string, int>{{"scopeUpdate", 0}, {"ammoUpdate", 0}}));

  EXPECT_EQ(data.LoggedAdShows(), 0) << "the shipped deployment has no ads";

  std::vector<std::string> expected = {"QV_mm_ld"};
  for (int level = 1; level <= 3; ++level) {
    if (level > 1) expected.push_back("QV_ls_ld");  // NEXT opens the level selection
    const std::string n = std::to_string(level);
    for (const char* event : {"QV_shop_ld", "QV_gun_upgrade_entered", "QV_shop_ld", "QV_ls_ld", "QV_gp_ld"})
      expected.push_back(event);
    for (const std::string& event : {"QV_l_" + n + "_st", std::string("QV_lc"), "QV_l_" + n + "_ed"})
      expected.push_back(event);
  }
  EXPECT_EQ(data.AnalyticsEvents(), expected);

  // The same run with the local placeholder service shows its cards and banners, to the same end.
  DataFolder withAds("menus-ads");
  options.settings = {"ads=local"};
  GameRun adRun = RunGame(withAds, options);
  EXPECT_EQ(adRun.result["result"], "complete");
  EXPECT_EQ(withAds.Coins(), data.Coins());
  EXPECT_GT(withAds.LoggedAdShows(), 0);

  // The terms were accepted once: without the autopilot the next launch goes on to the main menu.
  CommandLine unattended;
  unattended.maxSeconds = 10.0;
  GameRun again = RunGame(data, unattended);
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_EQ(Tail(data.AnalyticsEvents(), 2), (std::vector<std::string>{"QV_l_3_ed", "QV_mm_ld"}));
}

// After a loss the fail panel leads back to the menu, and through it into the
// newest unlocked level, which is still the first.
TEST(Autoplay, AfterALossItGoesBackThroughTheMenuToTheNextLevel) {
  DataFolder data("loss");
  CommandLine options;
  options.level = 1;
  options.autoplay = AutoplayMode::Blunder;  // the first level has no bystander: the blunder then waits
  options.maxLevels = 2;
  options.maxSeconds = 20.0;
  GameRun run = RunGame(data, options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(data.AnalyticsEvents(),
            (std::vector<std::string>{"QV_gp_ld", "QV_l_2_st", "QV_fl", "QV_l_2_fl", "QV_mm_ld", "QV_shop_ld",
                                      "QV_gun_upgrade_entered", "QV_shop_ld", "QV_ls_ld", "QV_gp_ld", "QV_l_1_st"}));
}

TEST(Autoplay, ShootingTheBystanderFailsTheLevel) {
  DataFolder data("blunder");
  GameRun run = Play(data, 1, AutoplayMode::Blunder);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.result["result"], "failed");
  EXPECT_EQ(run.result["cause"], "bystander");
  EXPECT_EQ(run.result["kills"], 0);
  EXPECT_EQ(data.LevelsUnlockedInSaveFile(), 1);
  EXPECT_EQ(Tail(data.AnalyticsEvents(), 2), (std::vector<std::string>{"QV_fl", "QV_l_2_fl"}));
}

// One shot into the air, fired once the objective panel (and any opening cut
// scene) is through, alerts the level: on level 3 the sniper flees once his
// reaction time (8 s) is over and escapes; on level 2 the gunman, alerted by
// the cut scene 2 s after the start, shoots the worker after 6 s of aiming
// counted from the cut scene's end (6 s after the start).
TEST(Autoplay, AnIdlePlayerLosesToTheEnemiesItAlerts) {
  const struct {
    int level;
    double notBefore, notAfter;  // game seconds of the failure
    const char* cause;
  } levels[] = {{2, 8.5, 40.0, "escaped"}, {1, 14.0, 20.0, "protected"}};
  for (const auto& l : levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    DataFolder data("idle-" + std::to_string(l.level));
    GameRun run = Play(data, l.level, AutoplayMode::Idle);
    EXPECT_EQ(run.exitCode, 1) << run.result.dump();
    EXPECT_EQ(run.result["result"], "failed");
    EXPECT_EQ(run.result["kills"], 0);
    EXPECT_GT(run.result["gameSeconds"].get<double>(), l.notBefore);
    EXPECT_LT(run.result["gameSeconds"].get<double>(), l.notAfter);
    EXPECT_EQ(run.result["cause"], l.cause);
    const std::vector<std::string> events = data.AnalyticsEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "QV_fl"), 1);
  }
}

// The first level's view is fixed on its smuggler: an idle player there fires
// nothing, since a shot could only go into the level.
TEST(Autoplay, AnIdlePlayerOnAFixedViewFiresNoShot) {
  DataFolder data("idle-fixed");
  GameRun run = Play(data, 0, AutoplayMode::Idle, 6.0);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.result["result"], "timeout");
  EXPECT_EQ(run.result["kills"], 0);
}

TEST(Autoplay, ALevelNobodyPlaysTimesOut) {
  DataFolder data("timeout");
  GameRun run = Play(data, 2, AutoplayMode::Off, 20.0);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.result["result"], "timeout");
  EXPECT_EQ(run.result["kills"], 0);
}

TEST(Autoplay, ARunCutShortBetweenTheWinAndItsPanelReportsTheRewardItPaid) {
  DataFolder data("cut-short");
  // Level 0 is won about 4 s in; its panel comes 1.5 s of game time later.
  GameRun run = Play(data, 0, AutoplayMode::Play, 4.5);
  EXPECT_EQ(run.result["result"], "timeout");
  EXPECT_EQ(run.result["kills"], 1);
  EXPECT_EQ(run.result["reward"], 150);
  EXPECT_EQ(run.result["coins"], 150);
  EXPECT_EQ(data.Coins(), 150);
  EXPECT_EQ(data.LevelsUnlockedInSaveFile(), 2);
}

TEST(Autoplay, BadArgumentsAndContentEndWithCodeThreeBeforePlaying) {
  const struct {
    int level;
    AutoplayMode mode;
    const char* message;
  } cases[] = {
      {99, AutoplayMode::Off, "--level 99"},
      {0, AutoplayMode::Blunder, "--autoplay=blunder: level 0 has no bystander to shoot"},
      {2, AutoplayMode::Blunder, "--autoplay=blunder: level 2 has no bystander to shoot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    DataFolder data("bad");
    CommandLine options;
    options.headless = true;
    options.level = c.level;
    options.autoplay = c.mode;
    options.dataDir = data.path().string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(options, out, err), 3);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(data.AnalyticsEvents(), std::vector<std::string>{});
  }
}

TEST(Autoplay, AFailedSaveIsReportedInTheResultLineAndTheExitCode) {
  DataFolder data("unsaved");
  FileFaults faults;
  faults.calls().fsync = FileFaults::FolderSyncFails;  // each write of the run fails at its last step
  GameRun run = Play(data, 0, AutoplayMode::Play);
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.result["result"], "complete");
  EXPECT_EQ(run.result["saved"], false);
}

TEST(Autoplay, ADataFolderOrSaveFileThatCannotBeUsedEndsWithCodeThreeAndIsLeftAlone) {
  DataFolder data("unusable");
  std::filesystem::create_directory(data.path());
  const std::string save = SniperConstants::dataFilepath({engine::kApplicationIdentifier, data.path()});
  const struct {
    std::filesystem::path dataDir;
    std::string message;
  } cases[] = {
      {data.path() / "a file", "data folder " + (data.path() / "a file").string() + " is not a folder"},
      {data.path(), "save file " + save + " is not a regular file"},
      {data.path() / "a link", "data folder " + (data.path() / "a link").string() + " is a symbolic link; give the folder itself"},
  };
  { std::ofstream(data.path() / "a file") << "kept"; }
  std::filesystem::create_directory(data.path() / "elsewhere");
  std::filesystem::permissions(data.path() / "elsewhere", static_cast<std::filesystem::perms>(0755));
  std::filesystem::create_directory_symlink(data.path() / "elsewhere", data.path() / "a link");
  ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataDir);
    CommandLine options;
    options.headless = true;
    options.level = 0;
    options.dataDir = c.dataDir.string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunGame(options, out, err), 3);
    EXPECT_EQ(err.str(), "sniper: " + c.message + "\n");
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_EQ(*engine::ReadWholeFile(data.path() / "a file"), "kept");
  EXPECT_TRUE(std::filesystem::is_fifo(save));
  EXPECT_TRUE(std::filesystem::is_empty(data.path() / "elsewhere")) << "nothing is made where the link points";
  EXPECT_EQ(std::filesystem::status(data.path() / "elsewhere").permissions(), static_cast<std::filesystem::perms>(0755));
}

#if !SNIPER_WINDOW
TEST(Autoplay, AskingForTheWindowInABuildWithoutItEndsWithCodeThree) {
  DataFolder data("no-window");
  CommandLine options;  // no --headless: the window
  options.dataDir = data.path().string();
  std::ostringstream out, err;
  EXPECT_EQ(app::RunGame(options, out, err), 3);
  EXPECT_NE(err.str().find("this build has no window"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}
#endif
