// Explosions seen in the window: a shot barrel bursting into fire next to two
// characters, a tapped bomb's blast, and a shot helicopter burning where it fell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/window_app.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/camera.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shooting_range.h"
#include "world/bomb.h"
#include "world/destroy_helicopter_after_delay.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Bright red, some green and little blue: (1, 0.5, 0.1) counts, while white fails on its blue. The
// last condition also drops dull tones such as red 0.72 with blue 0.33.
bool Fiery(const engine::Color& c) { return c.r > 0.7f && c.g > 0.25f && c.b < 0.35f && c.r > c.b + 0.4f; }

}  // namespace

// The test takes a picture after each explosion and counts fire-coloured pixels around the place
// where it should show. The bomb and helicopter join the second level's layout in SetUp, before
// Open() is called.
class ExplosionWindowTest : public ShootingRangeTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
    content.levels[1].layout.bombs.push_back({{-3.f, 0.f, 9.f}});
    content.levels[1].layout.helicopters.push_back({"Gunship", {14.f, 8.f, 40.f}});
  }

  Picture Screenshot(const std::string& file) { return WindowScreenshot(runtime(), kArtefacts / file); }

  // Fire-coloured pixels in a square of `half` pixels around where a world point shows.
  int FieryPixelsAround(const Picture& shot, const engine::Vec3& world, int half) {
    // Projected at the picture's own size, with y up from the bottom as AtFromBottom expects.
    const engine::Vec3 p = mainCamera()->WorldToScreen(world, {static_cast<float>(shot.width), static_cast<float>(shot.height)});
    int count = 0;
    // The square includes its middle row and column, so a half of 60 covers 121 by 121 pixels.
    for (int dy = -half; dy <= half; ++dy)
      for (int dx = -half; dx <= half; ++dx) {
        const engine::Vec2 at{p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)};
        // Points outside the picture are skipped, so a place near the edge gives a lower count
        // instead of a bad read.
        if (at.x >= 0.f && at.y >= 0.f && at.x < shot.width && at.y < shot.height && Fiery(shot.AtFromBottom(at))) ++count;
      }
    return count;
  }
};

TEST_F(ExplosionWindowTest, BarrelBombAndHelicopterBurstIntoFireOnScreen) {
  Open();
  AimAt(BarrelCentre() + engine::Vec3{3.f, 0.5f, 0.f});
  StepFrames(1);
  const Picture before = Screenshot("explosion_before.png");
  ASSERT_GT(before.width, 0);
  EXPECT_LT(FieryPixelsAround(before, BarrelCentre(), 60), 20) << "no fire yet";

  // The gun fires where the camera looks, so the view turns to the barrel for the shot and then
  // back to where the first picture was taken. Both pictures thus show the barrel at the same
  // place.
  AimAt(BarrelCentre());
  gun()->Shoot();
  AimAt(BarrelCentre() + engine::Vec3{3.f, 0.5f, 0.f});
  StepSeconds(0.25f);
  const Picture barrel = Screenshot("explosion_barrel.png");
  EXPECT_GT(FieryPixelsAround(barrel, BarrelCentre(), 60), 200) << "the blast and the fire where the barrel stood";

  Bomb* bomb = runtime().FindFirst<Bomb>();
  ASSERT_TRUE(bomb);
  // A tap on the bomb, as the window hands it to the input layer.
  const engine::Screen& screen = runtime().screen();
  const engine::Vec3 onBomb = mainCamera()->WorldToScreen(
      bomb->transform().position(), {static_cast<float>(screen.width), static_cast<float>(screen.height)});
  auto& input = runtime().system<engine::Input>();
  // The input layer gets the projected point as it is, with y up, so there is no flip as there
  // would be for a window point.
  input.MovePointer({onBomb.x, onBomb.y});
  input.PressPointer(engine::PointerButton::Primary);
  StepFrames(1);
  input.ReleasePointer(engine::PointerButton::Primary);
  StepFrames(1);
  ASSERT_TRUE(bomb->spent());
  StepSeconds(0.2f);
  const Picture blast = Screenshot("explosion_bomb.png");
  EXPECT_GT(FieryPixelsAround(blast, bomb->transform().position(), 80), 300) << "the bomb's fireball";

  auto* helicopter = runtime().FindFirst<DestroyHelicopterAfterDelay>();
  ASSERT_TRUE(helicopter);
  // Set off directly instead of by a shot. The four seconds after it cover both the delay before
  // the fall and the fall itself.
  helicopter->Explode();
  StepSeconds(4.f);
  // Aimed only now, because the helicopter has moved since it was set off.
  AimAt(helicopter->transform().position());
  StepFrames(1);
  const Picture wreck = Screenshot("explosion_helicopter.png");
  EXPECT_GT(FieryPixelsAround(wreck, helicopter->transform().position(), 120), 200) << "the fallen helicopter burns";
}
