// The objective panels on screen: the centre panel half way through its
// typing, and the side panel with the time stopped behind it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_session.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "tests/frontend/picture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Runs `level` in a window, unplayed, with one screenshot at `seconds` of game time.
void Shoot(int level, double seconds, const std::filesystem::path& file) {
  CommandLine options;
  options.level = level;
  options.dataDir = (kArtefacts / ("objective-data-" + std::to_string(level))).string();
  std::filesystem::remove_all(options.dataDir);
  options.maxSeconds = 2.0;
  options.screenshots = {{file.string(), seconds}};
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  app::RunGame(options, out, err);
  EXPECT_EQ(err.str(), "");
}

}  // namespace

TEST(ObjectiveWindow, TheCentrePanelShowsItsTextHalfTypedAndNoStartButtonYet) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const auto file = kArtefacts / "objective_typing.png";
  Shoot(1, 1.5, file);  // some 25 of the mission text's 77 characters
  const Picture shot = Picture::Load(file);
  ASSERT_GT(shot.width, 0);
  // The first line of the text, typed from the left of the box: its start is
  // drawn, its right end not yet.
  EXPECT_GT(WhitePixels(shot, {{360.f, 620.f}, {800.f, 680.f}}), 100);
  EXPECT_EQ(WhitePixels(shot, {{1300.f, 440.f}, {1560.f, 680.f}}), 0);
  EXPECT_GT(WhitePixels(shot, {{500.f, 800.f}, {1420.f, 900.f}}), 100);  // the heading
  // No start button: the box is plain where it will be.
  EXPECT_GT(Distance(shot.AtFromBottom(CanvasPixel({960.f, 340.f})), {0.95f, 0.65f, 0.15f, 1.f}), 0.3f);
}

TEST(ObjectiveWindow, TheSidePanelCoversTheLeftWithItsStartButtonAndTheHudIsHidden) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const auto file = kArtefacts / "objective_side.png";
  Shoot(0, 0.03, file);
  const Picture shot = Picture::Load(file);
  ASSERT_GT(shot.width, 0);
  EXPECT_GT(WhitePixels(shot, {{40.f, 900.f}, {680.f, 1000.f}}), 100);  // the heading
  EXPECT_LT(Distance(shot.AtFromBottom(CanvasPixel({360.f, 310.f})), {0.95f, 0.65f, 0.15f, 1.f}), 0.03f);  // start
  EXPECT_EQ(WhitePixels(shot, {{1800.f, 980.f}, {1900.f, 1060.f}}), 0);  // no pause button
}
