// Level 0 played by the autopilot in a real window, with screenshots of what
// a player sees: before the shot, through the scope, under the bullet camera
// and on the complete panel; its time limit, against a headless run's; and
// the roamers' debug rays that --debug adds.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "app/game_session.h"
#include "core/game_content.h"
#include "frontend/marker_style.h"
#include "platform/player_options.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "tests/frontend/picture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

bool IsDark(const engine::Color& c) { return c.r < 0.08f && c.g < 0.08f && c.b < 0.08f; }

// How far a colour lies from the gradient between two colours.
float DistanceToGradient(const engine::Color& c, const engine::Color& a, const engine::Color& b) {
  float best = 1.f;
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.f;
    best = std::min(best, Distance(c, {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f}));
  }
  return best;
}

const engine::Rect kZoomLabel{{1560.f, 805.f}, {1720.f, 875.f}};
const engine::Color kTargetMarker = frontend::MarkerStyleOf(engine::kTargetIndicator, false).color;

}  // namespace

TEST(LevelWindow, AutopilotWinsTheFirstLevelOnScreen) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const auto dataDir = kArtefacts / "level0-data";
  std::filesystem::remove_all(dataDir);
  const auto shot = [](const char* name) { return (kArtefacts / name).string(); };
  std::filesystem::remove(shot("level0_bullet.png"));

  CommandLine options;
  options.level = 0;
  options.autoplay = AutoplayMode::Play;
  options.dataDir = dataDir.string();
  // The autopilot zooms half a second in and fires when steady; the kill
  // freezes the clock, which then creeps back; the panel comes 1.5 s later,
  // under an interstitial card that closes itself after 5 s. The screenshot
  // times are on that clock; the limit is on the unscaled one, which runs on
  // through the freeze: some 3 s at 60 frames a second, but the creep moves
  // once a frame, so on a busy machine drawing in software it lasts far longer.
  options.maxSeconds = 20.0;
  // The screenshot times follow the autopilot's pace in frames: low graphics keeps the frames short.
  options.settings = {"graphics=low"};
  // The shot's game time follows the autopilot's pace in frames too, so the
  // bullet camera's picture is taken when that camera comes on.
  options.screenshots = {{shot("level0_start.png"), std::nullopt, {}},
                         {shot("level0_zoomed.png"), 0.58, {}},
                         {shot("level0_bullet.png"), std::nullopt, "BulletCameraRig"},
                         {shot("level0_complete.png"), 8.0, {}}};
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  EXPECT_EQ(app::RunGame(options, out, err), 0) << err.str();

  const Picture start = Picture::Load(shot("level0_start.png"));
  ASSERT_GT(start.width, 0);
  const SkyContent sky = LoadGameContent(DefaultContentFolder()).skies.at(0);
  for (int x : {10, start.width / 2, start.width - 10}) {
    const engine::Color top = start.At(x, 1);
    EXPECT_LT(DistanceToGradient(top, sky.horizon, sky.top), 0.06f) << "top row, x " << x;
    EXPECT_GT(top.b, top.r + 0.2f);
  }
  EXPECT_GT(PixelsNear(start, kTargetMarker), 100) << "the target's ring marker";

  const Picture zoomed = Picture::Load(shot("level0_zoomed.png"));
  ASSERT_GT(zoomed.width, 0);
  EXPECT_TRUE(IsDark(zoomed.At(5, 5)));  // the scope's dark ring
  EXPECT_TRUE(IsDark(zoomed.At(zoomed.width - 5, zoomed.height - 5)));
  EXPECT_FALSE(IsDark(zoomed.At(zoomed.width / 2 + 40, zoomed.height / 2 + 40)));  // its clear centre
  EXPECT_GT(WhitePixels(zoomed, kZoomLabel), 20);                                 // the HUD's zoom level

  // The bullet camera's view: no scope, so not dark all round (a dark thing
  // close by may cover a corner), and no HUD or markers.
  const Picture bullet = Picture::Load(shot("level0_bullet.png"));
  ASSERT_GT(bullet.width, 0) << "the bullet camera came on";
  int darkCorners = 0;
  for (int x : {5, bullet.width - 5})
    for (int y : {5, bullet.height - 5}) darkCorners += IsDark(bullet.At(x, y)) ? 1 : 0;
  EXPECT_LT(darkCorners, 4) << "no scope round the bullet camera's view";
  EXPECT_EQ(WhitePixels(bullet, kZoomLabel), 0) << "no HUD over it";
  EXPECT_EQ(PixelsNear(bullet, kTargetMarker), 0) << "no marker over it";

  const Picture complete = Picture::Load(shot("level0_complete.png"));
  ASSERT_GT(complete.width, 0);
  // The total reward's label on the complete panel.
  EXPECT_GT(WhitePixels(complete, {{960.f + 50.f, 540.f - 55.f}, {960.f + 350.f, 540.f + 15.f}}), 50);
}

TEST(LevelWindow, TheTimeLimitCountsTheSameClockAsAHeadlessRun) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  // The first level is won some 2 s of scaled and 5 s of unscaled game time in
  // (the kill freezes the scaled clock): a limit of 4 s falls between the two.
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    const auto dataDir = kArtefacts / "time-limit-data";
    std::filesystem::remove_all(dataDir);
    CommandLine options;
    options.headless = headless;
    options.level = 0;
    options.autoplay = AutoplayMode::Play;
    options.dataDir = dataDir.string();
    options.maxSeconds = 4.0;
    std::ostringstream out, err;
    engine::Log::SetEchoToStderr(false);
    EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();
  }
}

// With --debug the first level's roamers draw their debug rays: on the first
// frame the roamer on the left faces across the yard, its ray a red line over
// the ground below the view's centre. Without it, no such line.
TEST(LevelWindow, TheDebugKeysShowTheRoamersDebugRays) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  int rayPixels[2] = {0, 0};
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "--debug" : "plain");
    const auto dataDir = kArtefacts / "debug-ray-data";
    std::filesystem::remove_all(dataDir);
    const std::string shot = (kArtefacts / (debug ? "level0_debug_ray.png" : "level0_no_debug_ray.png")).string();
    CommandLine options;
    options.level = 0;
    options.debug = debug;
    options.dataDir = dataDir.string();
    options.maxSeconds = 0.3;
    options.screenshots = {{shot, std::nullopt}};
    std::ostringstream out, err;
    engine::Log::SetEchoToStderr(false);
    EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();
    const Picture picture = Picture::Load(shot);
    ASSERT_GT(picture.width, 0);
    for (int y = picture.height * 5 / 8; y < picture.height * 7 / 8; ++y)
      for (int x = 0; x < picture.width * 5 / 8; ++x) {
        const engine::Color c = picture.At(x, y);
        rayPixels[debug] += c.r > 0.6f && c.g < 0.15f && c.b < 0.15f ? 1 : 0;
      }
  }
  EXPECT_EQ(rayPixels[0], 0);
  EXPECT_GT(rayPixels[1], 300) << "a line across a good part of the view";
}
