// Each result and pause panel state of the shipped gameplay scene seen in the
// window: every button the state offers is drawn in its own colour, uncovered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

struct Shot {
  PanelState state;
  const char* file;
  std::vector<const char*> buttons;
};

}  // namespace

class ResultPanelsWindowTest : public ShippedGameplayTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  Picture Screenshot(const std::string& file) { return WindowScreenshot(runtime(), kArtefacts / file); }

  // The colour at the left end of a button, between its edge and its caption.
  engine::Color ButtonFace(const Picture& shot, const std::string& path) {
    const engine::Rect rect = engine::RectTransform::Of(Ui(path)).worldRect();
    return shot.AtFromBottom(CanvasPixel({rect.min.x + 15.f, rect.center().y}));
  }
};

TEST_F(ResultPanelsWindowTest, EveryStateShowsAllItsButtonsUncovered) {
  using namespace panel_button;
  const Shot shots[] = {
      {PanelState::Complete, "panel_complete.png", {kDouble, kMenu, kReplay, kNext}},
      {PanelState::Claim, "panel_claim.png", {kClaim}},
      {PanelState::NoVideo, "panel_no_video.png", {kNoVideoOk}},
      {PanelState::FailWithVideo, "panel_fail_video.png", {kSkip, kNoThanks}},
      {PanelState::FailWithoutVideo, "panel_fail.png", {kRetry, kFailMenu}},
      {PanelState::Pause, "panel_pause.png", {kResume, kPauseMenu}},
  };
  for (const Shot& s : shots) {
    SCOPED_TRACE(s.file);
    Reach(s.state);
    const Picture shot = Screenshot(s.file);
    ASSERT_EQ(shot.width, 1280);
    for (const char* button : s.buttons) EXPECT_LT(Distance(ButtonFace(shot, button), scenes::kButtonColor), 0.03f) << button;
  }
}

// After a claim pressed through the pointer, the panel's Coins line is the new balance.
TEST_F(ResultPanelsWindowTest, AfterAClaimTheCoinsLineShowsTheNewBalance) {
  Reach(PanelState::Claim);
  Press(panel_button::kClaim);
  const Picture shot = Screenshot("panel_after_claim.png");
  ASSERT_EQ(shot.width, 1280);
  const int balance = runtime().preferences().GetInt("coins", -1);
  EXPECT_GT(balance, 0);
  EXPECT_EQ(Ui("LevelCompletePanel/Coins").GetComponent<engine::Label>()->text, std::to_string(balance));
  EXPECT_LT(Distance(ButtonFace(shot, panel_button::kNext), scenes::kButtonColor), 0.03f);
}
