// The loading screen's text: each loading line for 0.5 s, then a turn into "100" over 2.1 s.
#include "core/loading_smooth_scene_script.h"
#include "tests/support/ui_fixture.h"

namespace {

class LoadingTextTest : public UiTest {
 protected:
  engine::Label& Show(std::vector<std::string> texts) {
    engine::Label* label = nullptr;
    runtime().Build([&] {
      engine::SceneObject* canvas = NewCanvas();
      label = NewRect(canvas, "LoadingText", {0.f, 0.f}, {600.f, 80.f})->AddComponent<engine::Label>();
      label->text = "wait";
      auto* script = canvas->AddComponent<LoadingSmoothSceneScript>();
      script->loadingText = label;
      script->loadingTexts = std::move(texts);
    });
    return *label;
  }
};

TEST_F(LoadingTextTest, EachLineShowsForHalfASecondThenTheLabelTurnsInto100) {
  engine::Label& label = Show({"Loading", "Aiming", "Ready"});
  // Sampled in the middle of each half second: the lines in order.
  for (const char* line : {"Loading", "Aiming", "Ready"}) {
    StepSeconds(0.25f);
    EXPECT_EQ(label.text, line);
    StepSeconds(0.25f);
  }
  StepSeconds(1.05f);
  EXPECT_EQ(label.text.substr(0, 2), "10") << "the first characters are replaced first: " << label.text;
  EXPECT_NE(label.text, "100");
  StepSeconds(1.1f);
  EXPECT_EQ(label.text, "100");
}

TEST_F(LoadingTextTest, WithNoLinesTheLabelStartsTurningAtOnce) {
  engine::Label& label = Show({});
  StepSeconds(0.5f);
  EXPECT_NE(label.text, "wait");
  StepSeconds(1.7f);
  EXPECT_EQ(label.text, "100");
}

}  // namespace
