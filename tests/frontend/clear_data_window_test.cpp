// The settings screen's clear-data dialog seen in the window: its question
// and both buttons show uncovered over the dimmed screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/window_app.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_menu.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class ClearDataWindowTest : public ShippedMenuTest {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so without a display nothing tries to
    // take a picture.
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
};

TEST_F(ClearDataWindowTest, TheDialogShowsItsQuestionAndBothButtons) {
  OpenMenu();
  ads().CloseCard();
  Press("MainMenuScreen/Settings");
  Press("Settings/ClearData");
  const Picture shot = WindowScreenshot(runtime(), kArtefacts / "clear_data_dialog.png");
  frontend::CanvasView shown;  // the menu's banner keeps its strip
  // CanvasPixel has to map through the same reserved strip as the runtime's screen, or the points
  // sampled below would miss the buttons.
  shown.reservedBottom = runtime().screen().reservedBottom;
  for (const char* button : {"Cancel", "Clear"}) {
    SCOPED_TRACE(button);
    const engine::Rect r = engine::RectTransform::Of(*Find(std::string("Settings/ClearDataConfirm/") + button)).worldRect();
    // Both ends are sampled, 12 units in and at mid height, so a button covered on one side only
    // still fails.
    for (float x : {r.min.x + 12.f, r.max.x - 12.f})
      EXPECT_LT(Distance(shot.AtFromBottom(CanvasPixel({x, r.center().y}, shown)), scenes::kButtonColor), 0.05f);
  }
  const engine::Rect message = engine::RectTransform::Of(*Find("Settings/ClearDataConfirm/Message")).worldRect();
  // The count is taken inside the message's own rectangle, so white captions on the buttons cannot
  // stand in for the question.
  EXPECT_GT(WhitePixels(shot, message, shown), 500) << "the question is written";
}

}  // namespace
