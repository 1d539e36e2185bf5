// An alerted enemy firing back, seen in a real window: the first level, whose
// smuggler is alerted as the level starts and fires at the player every 0.65 s,
// with an idle player who zooms in on him and never fires. A flash lasts 0.05 s and the
// window's frames come at the pace of its drawing, so the test asks for a
// picture every 0.04 s of game time over about nine firing cycles and keeps
// the one that shows the flash best as enemy_firing.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "frontend/window_app.h"
#include "platform/engine/base/log.h"
#include "tests/frontend/picture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// The muzzle flash's unlit pure yellow (through a little fog), apart from the
// paler yellow of the texts and the slider and from skin.
bool IsFlash(const engine::Color& c) { return c.r > 0.93f && c.g > 0.86f && c.b < 0.16f; }

// Flash-coloured pixels in the view of the level, above the player's rifle and
// left of the zoom slider (whose bar and the pause button share the colour).
int FlashPixels(const Picture& picture) {
  int count = 0;
  for (int y = 0; y < picture.height * 2 / 3; ++y)
    for (int x = 0; x < picture.width * 7 / 8; ++x) count += IsFlash(picture.At(x, y));
  return count;
}

}  // namespace

TEST(EnemyFireWindow, AnAlertedEnemyFiresWithAMuzzleFlash) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  const auto folder = kArtefacts / "enemy-fire";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  CommandLine options;
  options.level = 0;
  options.autoplay = AutoplayMode::Idle;
  options.dataDir = (folder / "data").string();
  options.maxSeconds = 7.0;
  std::vector<std::filesystem::path> shots;
  for (int i = 0; i < 150; ++i) {
    const double seconds = 0.5 + 0.04 * i;
    shots.push_back(folder / ("frame_" + std::to_string(i) + ".png"));
    options.screenshots.push_back({shots.back().string(), seconds});
  }
  std::ostringstream out, err;
  engine::Log::SetEchoToStderr(false);
  app::RunGame(options, out, err);
  EXPECT_EQ(err.str(), "");

  int best = 0, fewest = 1 << 30;
  std::filesystem::path bestShot;
  for (const auto& shot : shots) {
    const Picture picture = Picture::Load(shot);
    if (picture.width == 0) continue;
    const int flash = FlashPixels(picture);
    fewest = std::min(fewest, flash);
    if (flash > best) {
      best = flash;
      bestShot = shot;
    }
  }
  // The flash comes and goes with the shots.
  EXPECT_EQ(fewest, 0);
  ASSERT_GT(best, 12) << "no picture shows the muzzle flash";
  std::filesystem::copy_file(bestShot, kArtefacts / "enemy_firing.png", std::filesystem::copy_options::overwrite_existing);
}
