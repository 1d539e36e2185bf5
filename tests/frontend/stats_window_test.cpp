// A short uncapped window run with --stats: the line it prints counts the
// frames drawn and the renderers' draw calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "tests/support/stats_line.h"

TEST(StatsWindow, AnUncappedRunPrintsFrameTimesAndDrawCalls) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  const auto folder = std::filesystem::temp_directory_path() / ("sniper-stats-window-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  CommandLine options;
  options.level = 1;
  options.autoplay = AutoplayMode::Play;
  options.dataDir = folder.string();
  options.maxSeconds = 1.0;
  options.stats = true;
  options.uncapped = true;
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();  // too short to win: a timeout
  std::filesystem::remove_all(folder);

  const auto stats = ReadStatsLine(out.str());
  ASSERT_FALSE(stats.empty()) << out.str();
  EXPECT_GT(stats.at("frames"), 0.0);
  EXPECT_GT(stats.at("mean_ms"), 0.0);
  EXPECT_GT(stats.at("p99_ms"), 0.0);
  EXPECT_GE(stats.at("max_ms"), stats.at("p99_ms"));
  EXPECT_NEAR(stats.at("fps") * stats.at("mean_ms") / 1000.0, 1.0, 0.01);
  // The sky, the instanced meshes and the UI at least.
  EXPECT_GE(stats.at("draw_calls_per_frame"), 3.0);
}
