#include <vector>

#include "tests/support/ui_fixture.h"

using engine::Button;
using engine::Slider;
using engine::Vec2;

namespace {
class PointerTest : public UiTest {
 protected:
  // Counts the clicks of a button under its name.
  void Count(Button* b) {
    b->onClick.AddListener([this, b] { clicks.push_back(b->object().name()); });
  }
  std::vector<std::string> clicks;
};
}  // namespace

TEST_F(PointerTest, AClickLandsOnTheTopmostInteractableWidgetOnly) {
  engine::SceneObject* canvas = NewCanvas();
  auto* under = NewWidget<Button>(canvas, "under", {0, 0}, {300, 300});
  auto* over = NewWidget<Button>(canvas, "over", {50, 0}, {100, 100});  // later sibling: drawn on top
  Count(under);
  Count(over);
  const Vec2 both{1010, 540}, underOnly{850, 540};

  ClickAt(both);
  ClickAt(underOnly);
  EXPECT_EQ(clicks, (std::vector<std::string>{"over", "under"}));

  // A button that is not interactable still covers what is below it.
  clicks.clear();
  over->interactable = false;
  ClickAt(both);
  EXPECT_TRUE(clicks.empty());

  // Neither a hidden object nor an image that lets the pointer through stops it.
  over->interactable = true;
  over->object().SetActive(false);
  ClickAt(both);
  over->object().SetActive(true);
  over->GetComponent<engine::Image>()->raycastTarget = false;
  over->SetEnabled(false);
  ClickAt(both);
  EXPECT_EQ(clicks, (std::vector<std::string>{"under", "under"}));
}

TEST_F(PointerTest, HigherCanvasesWinAndLabelsPassTheirHitsToTheirButton) {
  engine::SceneObject* high = NewCanvas(10);
  engine::SceneObject* low = NewCanvas(0);  // made later, yet drawn below
  auto* front = NewWidget<Button>(high, "front", {0, 0}, {200, 100});
  auto* back = NewWidget<Button>(low, "back", {0, 0}, {400, 400});
  Count(front);
  Count(back);
  // The button's caption, a child label, covers its middle.
  engine::SceneObject* caption = NewRect(&front->object(), "caption", {0, 0}, {150, 50});
  caption->AddComponent<engine::Label>()->text = "Play";

  ClickAt({960, 540});
  ClickAt({960, 700});
  EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
  EXPECT_TRUE(ui().IsOverUi(Pixel({960, 700})));
  EXPECT_FALSE(ui().IsOverUi(Pixel({100, 100})));
  EXPECT_EQ(ui().SelectableAt(Pixel({960, 540})), front);
}

TEST_F(PointerTest, APressReleasedAwayFromTheButtonIsNoClick) {
  engine::SceneObject* canvas = NewCanvas();
  auto* button = NewWidget<Button>(canvas, "b", {0, 0}, {100, 100});
  Count(button);
  ui().PointerDown(Pixel({960, 540}));
  EXPECT_TRUE(button->pressed());
  ui().PointerMove(Pixel({1400, 540}));
  ui().PointerUp(Pixel({1400, 540}));
  EXPECT_FALSE(button->pressed());
  EXPECT_TRUE(clicks.empty());

  // A button deactivated while held forgets the press.
  ui().PointerDown(Pixel({960, 540}));
  button->object().SetActive(false);
  EXPECT_FALSE(button->pressed());
  button->object().SetActive(true);
  ui().PointerUp(Pixel({960, 540}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(PointerTest, ASliderRaisesItsEventOncePerChangeOfItsValue) {
  engine::SceneObject* canvas = NewCanvas();
  // 400 wide from x = 760 to 1160, 0 to 60.
  auto* slider = NewWidget<Slider>(canvas, "zoom", {0, 0}, {400, 40});
  slider->SetRange(0.f, 60.f);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  slider->SetValue(15.f);
  slider->SetValue(15.f);  // no change
  slider->SetValue(80.f);  // clamped to 60
  slider->SetValue(61.f);  // still 60
  slider->SetValueWithoutNotify(30.f);
  EXPECT_EQ(seen, (std::vector<float>{15.f, 60.f}));

  // A drag sets the value of the point under the pointer along the rectangle.
  seen.clear();
  ui().PointerDown(Pixel({860, 540}));  // a quarter: 15
  ui().PointerMove(Pixel({860, 560}));  // same x: no change
  ui().PointerMove(Pixel({1060, 540}));  // three quarters: 45
  ui().PointerMove(Pixel({1500, 540}));  // past the end: 60
  ui().PointerUp(Pixel({1500, 540}));
  EXPECT_EQ(seen, (std::vector<float>{15.f, 45.f, 60.f}));

  // Whole numbers round; a reversed slider reads from the right; a locked one ignores the pointer.
  seen.clear();
  slider->SetWholeNumbers(true);
  slider->direction = engine::SliderDirection::RightToLeft;
  ui().PointerDown(Pixel({1060.9f, 540}));
  ui().PointerUp(Pixel({1060.9f, 540}));
  EXPECT_EQ(seen, (std::vector<float>{15.f}));
  slider->interactable = false;
  ui().PointerDown(Pixel({760, 540}));
  ui().PointerMove(Pixel({900, 540}));
  ui().PointerUp(Pixel({900, 540}));
  EXPECT_EQ(slider->value(), 15.f);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PointerTest, AToggleFlipsOnEachClick) {
  engine::SceneObject* canvas = NewCanvas();
  auto* toggle = NewWidget<engine::Toggle>(canvas, "sound", {0, 0}, {80, 80});
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  ClickAt({960, 540});
  ClickAt({960, 540});
  toggle->SetIsOn(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}
