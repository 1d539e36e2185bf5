// The fail panel seen in the window after each rule has failed a mission:
// its cause line is drawn under the title, in the panel's cause colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/fail_causes.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class FailCauseWindowTest : public FailCauseTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
};

TEST_F(FailCauseWindowTest, TheFailPanelShowsEachCauseUnderItsTitle) {
  for (const FailCase& c : FailCases()) {
    SCOPED_TRACE(c.cause);
    Fail(c);
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / (std::string("fail_cause_") + c.cause + ".png"));
    ASSERT_EQ(shot.width, 1280);
    auto* cause = Ui("LevelFailPanel/Cause").GetComponent<engine::Label>();
    ASSERT_TRUE(cause);
    const engine::Rect rect = engine::RectTransform::Of(cause->object()).worldRect();
    int lit = 0;  // pixels of the cause's colour inside its line
    for (float x = rect.min.x; x < rect.max.x; x += 4.f)
      for (float y = rect.min.y; y < rect.max.y; y += 4.f)
        lit += Distance(shot.AtFromBottom(CanvasPixel({x, y})), cause->color) < 0.2f ? 1 : 0;
    EXPECT_GT(lit, 40);
  }
}

}  // namespace
