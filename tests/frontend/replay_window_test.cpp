// A run recorded headless plays back in the window to the same end: the window
// steps by the recorded frame times and feeds the recorded inputs, not its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/app_paths.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"

namespace {

TEST(ReplayWindow, AHeadlessRecordingPlaysBackInTheWindowToTheSameEnd) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("sniper-replay-window-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::Log::SetEchoToStderr(false);

  CommandLine record;
  record.headless = true;
  record.level = 0;
  record.autoplay = AutoplayMode::Play;
  record.dataDir = (folder / "recorded").string();
  record.recordFile = (folder / "level0.replay").string();
  std::ostringstream out, err;
  ASSERT_EQ(app::RunGame(record, out, err), 0) << err.str();
  const engine::Json recorded = engine::Json::parse(out.str());

  CommandLine replay;
  replay.replayFile = record.recordFile;
  replay.dataDir = (folder / "replayed").string();
  replay.uncapped = true;
  std::ostringstream windowOut, windowErr;
  EXPECT_EQ(app::RunGame(replay, windowOut, windowErr), 0) << windowErr.str();

  // The window's replay left the same save file and preferences as the recorded run.
  const auto saved = [&](const char* run) {
    const std::filesystem::path data = folder / run;
    return std::pair{engine::ReadWholeFile(SniperConstants::dataFilepath({engine::kApplicationIdentifier, data})),
                     engine::ReadWholeFile(data / "preferences.json")};
  };
  ASSERT_TRUE(saved("recorded").first.has_value());
  EXPECT_EQ(saved("replayed"), saved("recorded"));
  EXPECT_EQ(recorded["result"], "complete");
  std::filesystem::remove_all(folder);
}

}  // namespace
