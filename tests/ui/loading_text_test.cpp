// The loading screen's text: each loading line for 0.5 s, over and over while
// the screen shows, so the label always holds one whole line.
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

TEST_F(LoadingTextTest, EachLineShowsForHalfASecondInOrderAndTheLinesStartOver) {
  engine::Label& label = Show({"Loading", "Aiming", "Ready"});
  // Sampled in the middle of each half second: the lines in order, twice over.
  for (int round = 0; round < 2; ++round)
    for (const char* line : {"Loading", "Aiming", "Ready"}) {
      StepSeconds(0.25f);
      EXPECT_EQ(label.text, line) << "round " << round;
      StepSeconds(0.25f);
    }
}

TEST_F(LoadingTextTest, WithNoLinesTheLabelKeepsItsText) {
  engine::Label& label = Show({});
  StepSeconds(3.f);
  EXPECT_EQ(label.text, "wait");
}

}  // namespace
