// The first mission's hints on screen: the slider's with its arrow at the
// start, the notice that the view is fixed after a drag, and the fire
// button's with its drawn arrow once the zoom has snapped.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui.h"
#include "platform/input_feed.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
constexpr engine::Color kHintColor{1.f, 0.84f, 0.2f, 1.f};

class TutorialWindowTest : public ShippedGameplayTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  engine::Rect AreaOf(const std::string& path) { return engine::RectTransform::Of(Ui(path)).worldRect(); }
  // Hint-coloured pixels over the object at `path`, on the canvas as the window laid it out (the banner's strip kept).
  int HintPixels(const Picture& shot, const std::string& path) {
    frontend::CanvasView shown;
    shown.reservedBottom = runtime().screen().reservedBottom;
    return PixelsNear(shot, AreaOf(path), kHintColor, 0.08f, shown);
  }
};

TEST_F(TutorialWindowTest, TheHintsAndTheirArrowsAreDrawnWhereTheyPoint) {
  Open(0);
  Press(panel_button::kSideStart);
  StepSeconds(0.5f);
  const Picture start = WindowScreenshot(runtime(), kArtefacts / "tutorial_slider_hint.png");
  EXPECT_GT(HintPixels(start, "GamePlayHUD/SliderHint/Arrow"), 300) << "the slider's arrow";
  EXPECT_GT(HintPixels(start, "GamePlayHUD/SliderHint/Text"), 300) << "its text";
  EXPECT_LT(AreaOf("GamePlayHUD/SliderHint").max.x, AreaOf("GamePlayHUD/ZoomSlider").min.x + 1.f) << "beside the slider";

  runtime().system<engine::InputFeed>().AddAxis(engine::input_names::kMouseX, 5.f);
  StepFrames(2);
  const Picture dragged = WindowScreenshot(runtime(), kArtefacts / "tutorial_fixed_view.png");
  EXPECT_GT(HintPixels(dragged, "GamePlayHUD/FixedViewNotice"), 300) << "the fixed-view notice";

  // Past 20 on the slider: the zoom snaps and the fire button comes with its hint.
  const engine::Rect slider = AreaOf("GamePlayHUD/ZoomSlider");
  const engine::Vec2 pixel = runtime().screen().ToScreen({slider.center().x, slider.min.y + 0.5f * slider.size().y});
  runtime().system<engine::UiSystem>().PointerDown(pixel);
  runtime().system<engine::UiSystem>().PointerUp(pixel);
  StepSeconds(1.5f);
  const Picture fire = WindowScreenshot(runtime(), kArtefacts / "tutorial_fire_hint.png");
  EXPECT_GT(HintPixels(fire, "GamePlayHUD/TouchRig/FireHint/Arrow"), 300) << "the fire button's arrow";
  EXPECT_LT(AreaOf("GamePlayHUD/TouchRig/FireButton").max.y, AreaOf("GamePlayHUD/TouchRig/FireHint/Arrow").min.y + 1.f)
      << "the arrow above the button";
}

}  // namespace
