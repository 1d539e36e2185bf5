// The player's options seen in the window: the options panel with every row's
// button uncovered, the large text size, and a bystander's marker beside a
// target's in both palettes, apart in shape as well as colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/marker_style.h"
#include "frontend/window_app.h"
#include "platform/captions.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui.h"
#include "platform/offscreen_indicator.h"
#include "platform/player_options.h"
#include "platform/ui_focus.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_menu.h"
#include "tests/support/shooting_range.h"

namespace {

// Drives the options panel and a shooting range in a running game, then checks the picture of the
// window against what the game reports. The panel test works by keyboard and presses, and compares
// the title's width before and after the text size changes. The marker tests open the range, set a
// preference and only then take the picture, and they ask the game where a marker should be before
// counting pixels around it. Canvas areas are converted for a 1280x720 picture, so the pictures
// here keep that size.
const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Pixels within `radius` of `centre` (bottom-left pixels) close to `color`.
int PixelsNear(const Picture& shot, engine::Vec2 centre, float radius, const engine::Color& color) {
  int count = 0;
  // The area is a square, not a circle: a radius of 24 around a whole pixel covers 49 by 49
  // pixels. Parts outside the picture are left out of the count.
  for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y)
    for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x)
      if (x >= 0 && y >= 0 && x < shot.width && y < shot.height &&
          Distance(shot.AtFromBottom({static_cast<float>(x), static_cast<float>(y)}), color) < 0.08f)
        ++count;
  return count;
}

// Pixels within `radius` of `centre` that blend `color` with the background
// sampled at `backgroundAt`: each channel between the two and near neither, as
// a smooth edge leaves them and a stair-stepped one does not.
int BlendedPixels(const Picture& shot, engine::Vec2 centre, float radius, const engine::Color& color, engine::Vec2 backgroundAt) {
  // One sample stands for the whole background, so it must be taken clear of the marker on evenly
  // coloured ground.
  const engine::Color back = shot.AtFromBottom(backgroundAt);
  // The slack of 0.03 allows for rounding: between 0.2 and 1.0, values from 0.17 to 1.03 pass.
  const auto between = [](float v, float a, float b) { return v >= std::min(a, b) - 0.03f && v <= std::max(a, b) + 0.03f; };
  int count = 0;
  for (int y = static_cast<int>(centre.y - radius); y <= static_cast<int>(centre.y + radius); ++y)
    for (int x = static_cast<int>(centre.x - radius); x <= static_cast<int>(centre.x + radius); ++x) {
      const engine::Color c = shot.AtFromBottom({static_cast<float>(x), static_cast<float>(y)});
      // Distance is the largest channel difference, so one channel far enough away is enough.
      // Halfway between 0.2 and 1.0 is 0.6, which is 0.4 from both and counts; a marker less than
      // 0.24 from its background could hardly yield any such pixel.
      if (Distance(c, color) > 0.12f && Distance(c, back) > 0.12f && between(c.r, color.r, back.r) &&
          between(c.g, color.g, back.g) && between(c.b, color.b, back.b))
        ++count;
    }
  return count;
}

class OptionsPanelWindowTest : public ShippedMenuTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  Picture Screenshot(const std::string& file) { return WindowScreenshot(runtime(), kArtefacts / file); }
  // The width in canvas units of the white text inside a label's rectangle.
  float TextWidth(const Picture& shot, const std::string& path) {
    const engine::Rect r = engine::RectTransform::Of(*Find(path)).worldRect();
    float left = r.max.x, right = r.min.x;
    frontend::CanvasView shown;
    shown.reservedBottom = runtime().screen().reservedBottom;
    for (float x = r.min.x; x < r.max.x; x += 1.f)
      for (float y = r.min.y; y < r.max.y; y += 2.f)
        if (WhitePixels(shot, {{x, y}, {x + 1.5f, y + 2.f}}, shown) > 0) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left;
  }
};

TEST_F(OptionsPanelWindowTest, ThePanelShowsEveryRowAndTheLargeTextIsLarger) {
  auto& focus = runtime().system<engine::UiFocus>();  // as the game has it from its start
  OpenMenu();
  ads().CloseCard();
  Press("MainMenuScreen/Settings");
  Press("Settings/PlayerOptions");
  EXPECT_FALSE(Find("Settings/Back")->activeSelf()) << "the screen's back button is hidden behind the panel";
  // The keyboard's focus: on the first row's slider as the panel opens, moved a step by Right and back by Left; Down leaves it.
  auto& input = runtime().system<engine::Input>();
  auto key = [&](engine::Key k) {
    input.PressKey(k);
    StepFrames(1);
    input.ReleaseKey(k);
    StepFrames(1);
  };
  auto* slider = Find("Settings/PlayerSettings/SensitivitySlider")->GetComponent<engine::Slider>();
  ASSERT_EQ(focus.focused(), slider);
  const float step = (slider->maxValue() - slider->minValue()) / 20.f, start = slider->value();
  key(engine::Key::Right);
  EXPECT_NEAR(slider->value(), start + step, 1e-4f);
  EXPECT_NEAR(runtime().preferences().GetFloat("aimSensitivity"), start + step, 1e-4f) << "the step is stored";
  key(engine::Key::Left);
  key(engine::Key::Left);
  EXPECT_NEAR(slider->value(), start - step, 1e-4f);
  EXPECT_EQ(focus.focused(), slider);
  const Picture onSlider = Screenshot("player_options_slider_focus.png");
  frontend::CanvasView shown;  // the menu's banner keeps its strip
  shown.reservedBottom = runtime().screen().reservedBottom;
  const engine::Rect bar = engine::RectTransform::Of(slider->object()).worldRect();
  EXPECT_GT(WhitePixels(onSlider, {{bar.min.x, bar.max.y + 6.f}, {bar.max.x, bar.max.y + 12.f}}, shown), 100)
      << "the focus frame above the slider";
  key(engine::Key::Down);
  ASSERT_EQ(focus.focused(), Find("Settings/PlayerSettings/InvertLook")->GetComponent<engine::Button>());
  const Picture normal = Screenshot("player_options.png");
  ASSERT_EQ(normal.width, 1280);
  const engine::Rect first = engine::RectTransform::Of(*Find("Settings/PlayerSettings/InvertLook")).worldRect();
  EXPECT_GT(WhitePixels(normal, {{first.min.x, first.max.y + 6.f}, {first.max.x, first.max.y + 12.f}}, shown), 100)
      << "the focus frame above the focused button";
  for (const char* row : {"InvertLook", "AimByZoom", "SlowFire", "Markers", "TextSize", "Captions", "Graphics", "Done"}) {
    SCOPED_TRACE(row);
    const engine::Rect r = engine::RectTransform::Of(*Find(std::string("Settings/PlayerSettings/") + row)).worldRect();
    for (float x : {r.min.x + 12.f, r.max.x - 12.f})
      EXPECT_LT(Distance(normal.AtFromBottom(CanvasPixel({x, r.center().y}, shown)), scenes::kButtonColor), 0.05f);
  }
  // The graphics row goes round from the shipped auto, each choice stored for the window.
  const engine::Label* graphics = Find("Settings/PlayerSettings/Graphics")->GetComponentInChildren<engine::Label>(true);
  EXPECT_EQ(graphics->text, "AUTO");
  for (const auto& [shown, stored] : {std::pair{"HIGH", "high"}, {"LOW", "low"}, {"AUTO", "auto"}}) {
    Press("Settings/PlayerSettings/Graphics");
    EXPECT_EQ(graphics->text, shown);
    EXPECT_EQ(runtime().preferences().GetString("graphics"), stored);
  }
  Press("Settings/PlayerSettings/TextSize");
  const Picture large = Screenshot("player_options_large_text.png");
  const float before = TextWidth(normal, "Settings/PlayerSettings/Title");
  const float after = TextWidth(large, "Settings/PlayerSettings/Title");
  EXPECT_GT(before, 200.f);
  EXPECT_NEAR(after / before, engine::kLargeTextScale, 0.08f);
  Press("Settings/PlayerSettings/Done");
  EXPECT_TRUE(Find("Settings/Back")->activeSelf()) << "the back button returns with the screen";
}

class MarkerWindowTest : public ShootingRangeTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  // Where the marker of `name` is drawn in a 1280x720 picture.
  engine::Vec2 MarkerOf(const std::string& name) {
    const engine::Camera* camera = mainCamera();
    const engine::ScreenView view{camera->transform().position(), camera->transform().rotation(), camera->fieldOfView, {1280.f, 720.f}};
    std::vector<engine::IndicatorMarker> markers;
    for (auto* indicator : runtime().FindAll<engine::OffscreenIndicator>()) {
      const std::vector<engine::IndicatorMarker> some = indicator->Markers(view);
      markers.insert(markers.end(), some.begin(), some.end());
    }
    for (const engine::MarkerSpot& spot : frontend::PlaceMarkers(markers, frontend::CanvasView{}))
      for (const engine::SceneObject* target : spot.targets)
        if (target == Character(name)) return spot.centre;
    ADD_FAILURE() << name << " has no marker";
    return {};
  }
};

TEST_F(MarkerWindowTest, ABystandersMarkerDiffersFromATargetsInShapeAndColourInBothPalettes) {
  for (const bool colourBlind : {false, true}) {
    SCOPED_TRACE(colourBlind ? "colour-blind palette" : "standard palette");
    // From 6 m up the markers above the figures' heads lie over the plain ground, not the sky's gradient.
    for (LevelContent& level : content.levels) level.gameplay.playerStart.position.y = 6.f;
    Open();
    AimAt({0.f, 1.f, kRange});
    runtime().preferences().SetInt("colourBlindMarkers", colourBlind ? 1 : 0);
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / (colourBlind ? "markers_colour_blind.png" : "markers_standard.png"));
    const frontend::MarkerStyle target = frontend::MarkerStyleOf(engine::kTargetIndicator, colourBlind);
    const frontend::MarkerStyle bystander = frontend::MarkerStyleOf(engine::kBystanderIndicator, colourBlind);
    EXPECT_NE(target.shape, bystander.shape);
    EXPECT_GT(Distance(target.color, bystander.color), 0.3f);
    const engine::Vec2 enemy = MarkerOf("Enemy"), local = MarkerOf("Local");
    const float radius = 24.f;
    EXPECT_GT(PixelsNear(shot, enemy, radius, target.color), 20);
    EXPECT_EQ(PixelsNear(shot, enemy, radius, bystander.color), 0);
    EXPECT_GT(PixelsNear(shot, local, radius, bystander.color), 20);
    EXPECT_EQ(PixelsNear(shot, local, radius, target.color), 0);
    // The diamond's corners reach further along the axes than the ring's edge at the diagonal.
    EXPECT_GT(PixelsNear(shot, local + engine::Vec2{0.f, 20.f}, 3.f, bystander.color), 0) << "a diamond's top corner";
    // Smooth edges: the ring and the diamond each blend into the ground.
    EXPECT_GT(BlendedPixels(shot, enemy, radius, target.color, enemy + engine::Vec2{radius, -radius}), 40) << "the ring's edge";
    EXPECT_GT(BlendedPixels(shot, local, radius, bystander.color, local + engine::Vec2{radius, -radius}), 40) << "the diamond's edge";
  }
}

TEST_F(MarkerWindowTest, AShotFromOffScreenIsCaptionedWithItsSideUnlessCaptionsAreOff) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "captions on" : "captions off");
    Open();
    AimAt({0.f, 1.f, kRange});
    // The preference is in place before the caption is shown, so the result is the same whether it
    // is read then or when drawing.
    runtime().preferences().SetInt("captions", on ? 1 : 0);
    runtime().system<engine::Captions>().Show(engine::kGunshotCaption, 5.f, engine::Vec3{-40.f, 1.f, 5.f});
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / (on ? "caption_gunshot.png" : "caption_off.png"));
    // The area is 480 by 42 pixels in the picture, low in the middle.
    const int white = WhitePixels(shot, {{600.f, 120.f}, {1320.f, 184.f}});
    if (on) {
      EXPECT_GT(white, 200) << "the caption's text";
    } else {
      // A few white pixels may come from the scene behind, so the limit is not zero.
      EXPECT_LT(white, 20);
    }
  }
}

}  // namespace
