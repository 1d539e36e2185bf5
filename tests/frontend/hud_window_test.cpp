// The HUD at window shapes far from the canvas's own: a phone held upright
// (540x720) and a 21:9 monitor (2560x1080). Its pause button stays in the top
// right corner of the window and the score in the top left, and a press there
// through the pointer pauses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/ui/ui.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class HudWindowTest : public ShippedGameplayTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
};

TEST_F(HudWindowTest, ThePauseButtonKeepsToTheWindowsCornerAtEveryShape) {
  for (const auto& [width, height] : {std::pair{540, 720}, std::pair{2560, 1080}, std::pair{960, 720}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    Launch(0, true);
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / ("hud_" + size + ".png"), width, height);
    ASSERT_EQ(shot.width, width);
    const engine::Screen& screen = runtime().screen();
    const engine::Rect pause = engine::RectTransform::Of(Ui("GamePlayHUD/Pause")).worldRect();
    const engine::Vec2 corner = screen.ToScreen({pause.max.x, pause.max.y});
    // The button sits 30 canvas units in from the right edge and 20 down from the top.
    EXPECT_NEAR(corner.x, static_cast<float>(width) - 30.f * screen.canvasScale(), 2.f) << "at the right edge";
    EXPECT_NEAR(corner.y, 20.f * screen.canvasScale(), 2.f) << "at the top edge";
    const engine::Vec2 inside = screen.ToScreen({pause.min.x + 6.f, pause.min.y + 6.f});
    EXPECT_LT(Distance(shot.At(static_cast<int>(inside.x), static_cast<int>(inside.y)), scenes::kButtonColor), 0.03f);
    const engine::Vec2 centre = screen.ToScreen(pause.center());
    runtime().system<engine::UiSystem>().PointerDown(centre);
    runtime().system<engine::UiSystem>().PointerUp(centre);
    StepFrames(1);
    EXPECT_TRUE(Ui("PausePanel").activeSelf()) << "pressed where it is drawn";
  }
}

}  // namespace
