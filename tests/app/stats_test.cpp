#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/json.h"
#include "tests/support/stats_line.h"

TEST(Stats, AHeadlessRunPrintsItsFrameTimesAfterTheResult) {
  const auto folder = std::filesystem::temp_directory_path() / ("sniper-stats-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  CommandLine options;
  options.headless = true;
  options.level = 1;
  options.dataDir = folder.string();
  options.maxSeconds = 5.0;
  options.stats = true;
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();
  std::filesystem::remove_all(folder);

  std::istringstream lines(out.str());
  std::string resultLine;
  std::getline(lines, resultLine);
  const engine::Json result = engine::Json::parse(resultLine);
  const auto stats = ReadStatsLine(out.str());
  ASSERT_FALSE(stats.empty()) << out.str();
  EXPECT_EQ(stats.at("frames"), result["frames"].get<int>());
  // The first frames (every component's start, cold caches) can lift the mean
  // above the 99th percentile, so only the order that always holds is checked.
  EXPECT_GT(stats.at("mean_ms"), 0.0);
  EXPECT_GT(stats.at("p99_ms"), 0.0);
  EXPECT_GE(stats.at("max_ms"), stats.at("p99_ms"));
  EXPECT_GE(stats.at("max_ms"), stats.at("mean_ms"));
  EXPECT_NEAR(stats.at("fps") * stats.at("mean_ms") / 1000.0, 1.0, 0.01);
  EXPECT_EQ(stats.count("draw_calls_per_frame"), 0u);  // nothing is drawn
}
