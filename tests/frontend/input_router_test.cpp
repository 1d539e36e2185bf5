/*
 * Feeds pointer, wheel and key events to an input router and checks where they come out: as clicks
 * and values on widgets, as look axes and buttons on the touch layer, or as raw keys and pointer
 * state. The fixture lays a slider and a button on a canvas, and its tests convert canvas points
 * to window points before sending them. Widgets answer within the call itself, while axes and
 * buttons are read after a frame has been stepped. The router's view and the runtime's screen
 * describe the same window, so a test that resizes one resizes both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "frontend/ad_placeholders.h"
#include "frontend/input_router.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui.h"
#include "platform/player_options.h"
#include "platform/touch_input.h"
#include "tests/support/ui_fixture.h"

using engine::Vec2;

// A 1280x720 window (two thirds of the canvas) with a slider on the left and a button on the right.
class InputRouterTest : public UiTest {
 protected:
  InputRouterTest() : router(runtime()) {
    view = {{1280.f, 720.f}, {1280.f, 720.f}};
    router.SetView(view);
    runtime().screen() = view.screen();
    engine::SceneObject* canvas = NewCanvas();
    slider = NewWidget<engine::Slider>(canvas, "zoom", {-600.f, 0.f}, {400.f, 60.f});  // canvas x 160..560, y 510..570
    // The button is centred 600 right of the canvas middle, so it covers x 1460..1660 and y
    // 440..640; its centre (1560, 540) is window point (1040, 360).
    button = NewWidget<engine::Button>(canvas, "fire", {600.f, 0.f}, {200.f, 200.f});
    button->onClick.AddListener([this] { ++clicks; });
    StepFrames(1);
  }
  // Window point of a canvas point.
  Vec2 At(Vec2 canvas) { return {canvas.x * 2.f / 3.f, (1080.f - canvas.y) * 2.f / 3.f}; }
  engine::TouchInput& touch() { return runtime().system<engine::TouchInput>(); }

  frontend::CanvasView view;
  frontend::InputRouter router;
  engine::Slider* slider = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

// The look depends on the drag's share of the window's height, not on pixels: a fifth is 144
// pixels at 720 high and 192 at 960, and both must give the same axis value.
TEST_F(InputRouterTest, ADragOnTheViewTurnsTheLookAxesByItsShareOfTheScreenOnAnyWindow) {
  for (const Vec2 window : {Vec2(1280.f, 720.f), Vec2(1920.f, 1080.f), Vec2(540.f, 960.f), Vec2(2560.f, 1080.f)}) {
    SCOPED_TRACE(window.x);
    view = {window, window};
    router.SetView(view);
    runtime().screen() = view.screen();
    const float h = window.y;
    // A drag of a fifth of the screen's height right and a tenth up, in two motions within one frame.
    const Vec2 start{window.x / 2.f, h * 0.7f};
    router.PointerDown(start, 0);
    router.PointerMove(start + Vec2(0.1f * h, -0.05f * h), 0);
    // Positions are absolute, so this second motion adds another 0.1 of the height to the first.
    // Window y runs down, so the falling y is an upward drag and gives a positive Mouse Y.
    router.PointerMove(start + Vec2(0.2f * h, -0.1f * h), 0);
    StepFrames(1);
    EXPECT_NEAR(touch().GetAxis(engine::input_names::kMouseX), 0.2f * engine::kLookPerScreenHeight, 1e-2f);
    EXPECT_NEAR(touch().GetAxis(engine::input_names::kMouseY), 0.1f * engine::kLookPerScreenHeight, 1e-2f);
    StepFrames(1);
    EXPECT_EQ(touch().GetAxis(engine::input_names::kMouseX), 0.f) << "motion lasts one frame";
    router.PointerUp(start + Vec2(0.2f * h, -0.1f * h), 0);
    // A long jump with no pointer down: any look it caused would show on the next frame.
    router.PointerMove(Vec2(0.f, 0.f), 0);
    StepFrames(1);
    EXPECT_EQ(touch().GetAxis(engine::input_names::kMouseX), 0.f) << "moving without a press does not look";
  }
}

TEST_F(InputRouterTest, PressesOnWidgetsGoToTheWidgetsAndDoNotLook) {
  // The slider spans x 160..560, so dragging to 460 gives (460 - 160) / 400 = 0.75. Pointer 3
  // shows that the id need not be 0.
  router.PointerDown(At({200.f, 540.f}), 3);  // a touch on the slider
  router.PointerMove(At({460.f, 540.f}), 3);
  StepFrames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  EXPECT_EQ(touch().GetAxis(engine::input_names::kMouseX), 0.f);
  router.PointerUp(At({460.f, 540.f}), 3);

  router.PointerDown(At({1560.f, 540.f}), 0);
  EXPECT_TRUE(button->pressed());
  router.PointerUp(At({1560.f, 540.f}), 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputRouterTest, TheWheelMovesTheSliderUnderThePointerElseTheWheelTarget) {
  // One notch is a twentieth of the range, so two move the 0..1 slider from 0 to 0.1.
  router.Wheel(2.f, At({360.f, 540.f}));
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4f) << "two notches over the slider: a tenth of its range";
  router.Wheel(1.f, At({960.f, 100.f}));
  EXPECT_NEAR(slider->value(), 0.1f, 1e-4f) << "away from any slider, with no wheel target, nothing moves";
  slider->wheelTarget = true;
  router.Wheel(-1.f, At({960.f, 100.f}));
  EXPECT_NEAR(slider->value(), 0.05f, 1e-4f);
  // A twentieth of 0..4 is only 0.2, which rounding to whole numbers would swallow; the least step
  // of 1 keeps the wheel working.
  slider->SetRange(0.f, 4.f);
  slider->SetWholeNumbers(true);
  router.Wheel(1.f, At({960.f, 100.f}));
  EXPECT_EQ(slider->value(), 1.f) << "a whole-number slider moves at least one step";
  slider->interactable = false;
  // The pointer is over the slider, which is also still the wheel target, so neither route may
  // move it.
  router.Wheel(1.f, At({360.f, 540.f}));
  EXPECT_EQ(slider->value(), 1.f) << "a slider that is not interactable stays";
}

TEST_F(InputRouterTest, KeyFIsTheFireButtonAndKeysReachTheInputLayer) {
  router.KeyDown(engine::Key::F);
  router.KeyDown(engine::Key::Space);
  StepFrames(1);
  EXPECT_TRUE(touch().GetButtonDown(engine::input_names::kFire1));
  EXPECT_TRUE(runtime().system<engine::Input>().GetKeyDown(engine::Key::Space));
  router.KeyUp(engine::Key::F);
  StepFrames(1);
  EXPECT_TRUE(touch().GetButtonUp(engine::input_names::kFire1));
  // Space was never released, so it still reads as held while F has gone up.
  EXPECT_TRUE(runtime().system<engine::Input>().GetKey(engine::Key::Space));
}

TEST_F(InputRouterTest, PointersDriveThePrimaryPointerOfTheInputLayerWithYUp) {
  auto& input = runtime().system<engine::Input>();
  router.PointerDown({100.f, 20.f}, 0);
  router.PointerDown({300.f, 20.f}, 1);
  StepFrames(1);
  EXPECT_TRUE(input.GetPointerButtonDown(engine::PointerButton::Primary));
  // The latest press sets the position, and y is flipped from the window's top to its bottom: 720
  // - 20 = 700.
  EXPECT_EQ(input.pointerPosition(), Vec2(300.f, 700.f));
  router.PointerUp({100.f, 20.f}, 0);
  StepFrames(1);
  EXPECT_TRUE(input.GetPointerButton(engine::PointerButton::Primary)) << "held while any pointer is down";
  router.PointerUp({300.f, 20.f}, 1);
  StepFrames(1);
  EXPECT_TRUE(input.GetPointerButtonUp(engine::PointerButton::Primary));
}

// The card takes every press that starts while it shows, but none in its first
// moments (a press then was meant for what lay there before) and none that
// began before it came up: that one lets go of its widget without a click.
TEST_F(InputRouterTest, AFullScreenAdCardTakesOnlyPressesThatBeganAfterItAppeared) {
  auto ads = std::make_unique<engine::LocalAdService>(runtime());
  // The reference is taken before the move hands ownership to the runtime; the service itself
  // stays at the same address.
  engine::LocalAdService& service = *ads;
  runtime().AddSystem(std::move(ads));
  service.Initialize(true);

  router.PointerDown(At({1560.f, 540.f}), 0);  // on the button, before the card
  // The card comes up between press and release, which is the order that must cancel the button's
  // click.
  service.ShowInterstitial(0);
  StepFrames(1);
  router.PointerUp(At({1560.f, 540.f}), 0);
  StepFrames(1);
  EXPECT_EQ(clicks, 0) << "the button lay under the card when the press ended";

  router.PointerDown(At(frontend::kAdCardCloseButton.center()), 0);
  router.PointerUp(At(frontend::kAdCardCloseButton.center()), 0);
  StepFrames(1);
  EXPECT_TRUE(service.card()) << "a press in the card's first moments is not its";

  StepSeconds(engine::kCardPressGuardSeconds);
  router.PointerDown(At({1560.f, 540.f}), 0);  // the button below the card
  // The drag starts over the covered button and leaves it, so both a leaked press and a leaked
  // look would be caught by the checks below.
  router.PointerMove(At({1760.f, 540.f}), 0);
  router.PointerUp(At({1760.f, 540.f}), 0);
  StepFrames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(touch().GetAxis(engine::input_names::kMouseX), 0.f);
  EXPECT_TRUE(service.card());

  router.PointerDown(At(frontend::kAdCardCloseButton.center()), 0);
  router.PointerUp(At(frontend::kAdCardCloseButton.center()), 0);
  StepFrames(1);
  EXPECT_FALSE(service.card());
  router.PointerDown(At({1560.f, 540.f}), 0);
  router.PointerUp(At({1560.f, 540.f}), 0);
  StepFrames(1);
  EXPECT_EQ(clicks, 1) << "with the card gone the button takes presses again";
}

// The router exists before the preferences are written, so a stored name must take effect without
// building a new one. The unset case comes first because a stored name stays for the cases after
// it.
TEST_F(InputRouterTest, TheFireAndZoomKeysFollowTheStoredBindings) {
  engine::Log::SetEchoToStderr(false);
  slider->wheelTarget = true;
  slider->SetRange(0.f, 60.f);
  const struct {
    const char* fire;  // stored name, or null for none
    engine::Key fires;
    engine::Key doesNot;
    bool warned;
  } cases[] = {{nullptr, engine::Key::F, engine::Key::G, false},
               {"G", engine::Key::G, engine::Key::F, false},
               {"Space", engine::Key::Space, engine::Key::F, false},
               {"Banana", engine::Key::F, engine::Key::G, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fire ? c.fire : "default");
    // Clearing per case ties the warning check to this binding alone.
    engine::Log::Clear();
    if (c.fire) runtime().preferences().SetString("keyFire", c.fire);
    // The key that must not fire goes first, and each key is released and stepped before the next,
    // so no press carries over.
    for (const auto& [key, fires] : {std::pair{c.doesNot, false}, std::pair{c.fires, true}}) {
      router.KeyDown(key);
      StepFrames(1);
      EXPECT_EQ(touch().GetButton(engine::input_names::kFire1), fires);
      router.KeyUp(key);
      StepFrames(1);
    }
    EXPECT_EQ(engine::Log::Contains("keyFire: no key is named \"Banana\"; F is used"), c.warned);
  }
  // The range is 0..60, so a zoom key moves 60 / 5 = 12. Q has no stored binding here and takes
  // the slider back from 12 to 0.
  runtime().preferences().SetString("keyZoomIn", "Z");
  router.KeyDown(engine::Key::Z);
  EXPECT_FLOAT_EQ(slider->value(), 12.f) << "a fifth of the range";
  router.KeyDown(engine::Key::Q);
  EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST(KeyNames, EveryKeyHasANameThatNamesIt) {
  // The loop runs over the values from 0 to Down, so a key declared after Down would not be
  // checked here.
  for (int k = 0; k <= static_cast<int>(engine::Key::Down); ++k) {
    const auto key = static_cast<engine::Key>(k);
    EXPECT_EQ(engine::KeyNamed(engine::KeyName(key)), key) << engine::KeyName(key);
  }
  // A single letter is matched in either case, but a longer name must match exactly: "Space" names
  // a key and "space" does not.
  EXPECT_EQ(engine::KeyNamed("f"), engine::Key::F);
  for (const char* bad : {"", "F1", "space", "AB"}) EXPECT_FALSE(engine::KeyNamed(bad)) << bad;
}
