#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "platform/engine/json.h"
#include "platform/engine/log.h"

namespace {

struct GameRun {
  int exitCode;
  engine::Json result;
};

GameRun Play(int level, AutoplayMode mode, double maxSeconds = 120.0) {
  const auto folder = std::filesystem::temp_directory_path() / ("sniper-autoplay-" + std::to_string(::getpid()) + "-" +
                                                                 std::to_string(level));
  std::filesystem::remove_all(folder);
  CommandLine options;
  options.headless = true;
  options.level = level;
  options.autoplay = mode;
  options.dataDir = folder.string();
  options.maxSeconds = maxSeconds;
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  int code = app::RunGame(options, out, err);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(err.str(), "");
  return {code, engine::Json::parse(out.str())};
}

}  // namespace

TEST(Autoplay, WinsEveryLevel) {
  const struct {
    int level, kills, headShots, reward, levelsUnlocked;
  } levels[] = {
      {0, 1, 0, 150, 2},  // the newest level unlocks the next
      {1, 2, 0, 200, 1},  // an older one, on a fresh save, does not
      {2, 1, 1, 200, 1},  // head shots only
  };
  for (const auto& l : levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    GameRun run = Play(l.level, AutoplayMode::Play);
    EXPECT_EQ(run.exitCode, 0) << run.result.dump();
    EXPECT_EQ(run.result["result"], "complete");
    EXPECT_EQ(run.result["kills"], l.kills);
    EXPECT_EQ(run.result["headShots"], l.headShots);
    EXPECT_EQ(run.result["reward"], l.reward);
    EXPECT_EQ(run.result["coins"], l.reward);
    EXPECT_EQ(run.result["levelsUnlocked"], l.levelsUnlocked);
  }
}

TEST(Autoplay, ShootingTheBystanderFailsTheLevel) {
  GameRun run = Play(1, AutoplayMode::Blunder);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.result["result"], "failed");
  EXPECT_EQ(run.result["kills"], 0);
  EXPECT_EQ(run.result["levelsUnlocked"], 1);
}

TEST(Autoplay, ALevelThatCannotBeLostOrWonTimesOut) {
  GameRun run = Play(2, AutoplayMode::Blunder, 20.0);  // no bystander: it shoots wide
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.result["result"], "timeout");
}
