// Cut scenes in a real window: the third level's opening cut scene and the
// second level's in-play cut scene (two seconds after the autopilot presses
// through the objective panel), each shot while its caption shows. The run ends soon after the shot.
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_session.h"
#include "frontend/marker_style.h"
#include "platform/player_options.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "tests/frontend/picture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

bool IsDark(const engine::Color& c) { return c.r < 0.08f && c.g < 0.08f && c.b < 0.08f; }

// Canvas rectangles (1920x1080, y up): the cut-scene caption and the HUD's zoom level.
const engine::Rect kCaption{{160.f, 85.f}, {1760.f, 195.f}};
const engine::Rect kZoomLabel{{1720.f, 885.f}, {1880.f, 955.f}};

}  // namespace

TEST(CutSceneWindow, ACutSceneShowsItsCaptionOverItsOwnViewWithoutHudAimOrMarkers) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const struct {
    int level;
    const char* picture;
    double seconds;     // game time of the shot
    bool levelUnderway;  // its targets have markers, which the cut scene hides
  } cases[] = {{2, "cut_scene_opening.png", 1.5, false}, {1, "cut_scene_in_play.png", 8.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const auto dataDir = kArtefacts / ("cut-scene-data-" + std::to_string(c.level));
    std::filesystem::remove_all(dataDir);
    const std::string shot = (kArtefacts / c.picture).string();
    CommandLine options;
    options.level = c.level;
    options.autoplay = AutoplayMode::Play;
    options.dataDir = dataDir.string();
    options.maxSeconds = c.seconds + 1.5;  // unscaled; the shot's scaled time lags it
    options.screenshots = {{shot, c.seconds}};
    std::ostringstream out, err;
    engine::Log::SetEchoToStderr(false);
    EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();  // stopped by the limit

    const Picture frame = Picture::Load(shot);
    ASSERT_GT(frame.width, 0);
    EXPECT_GT(WhitePixels(frame, kCaption), 200);
    EXPECT_EQ(WhitePixels(frame, kZoomLabel), 0);
    if (c.levelUnderway) {
      for (int id : {engine::kTargetIndicator, engine::kBystanderIndicator})
        EXPECT_EQ(PixelsNear(frame, frontend::MarkerStyleOf(id, false).color), 0) << "marker " << id;
    }
    EXPECT_FALSE(IsDark(frame.At(5, 5)));  // the cut-scene camera's sky, no scope ring
    EXPECT_FALSE(IsDark(frame.At(frame.width - 5, 5)));
  }
}
