// The player's aim settings on the real player rig: the same drag moves the
// point at the crosshair by the same pixels at every zoom, and sensitivity and
// invert apply from the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/engine/input/input_names.h"
#include "platform/engine/io/preferences.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/touch_input.h"
#include "tests/support/shooting_range.h"
#include "weapons/aim_settings.h"

namespace {

constexpr engine::Vec2 kScreen{1920.f, 1080.f};

class AimSettingsTest : public ShootingRangeTest {
 protected:
  // Zooms to the slider's `value`, waits for the field of view to settle,
  // then drags by `look` for one frame and returns how far (pixels, x right
  // and y up) the point that sat at the crosshair moved on screen.
  engine::Vec2 DragAt(float value, engine::Vec2 look) {
    input()->slider->SetValue(value);
    StepFrames(120);
    const engine::Transform& eye = mainCamera()->transform();
    const engine::Vec3 point = eye.position() + eye.forward() * kRange;
    runtime().system<engine::TouchInput>().SetAxis(engine::input_names::kMouseX, look.x);
    runtime().system<engine::TouchInput>().SetAxis(engine::input_names::kMouseY, look.y);
    StepFrames(1);
    const engine::Vec3 seen = mainCamera()->WorldToScreen(point, kScreen);
    return {seen.x - kScreen.x / 2.f, seen.y - kScreen.y / 2.f};
  }
  void Open() {
    ShootingRangeTest::Open(1);
    AimAt(kCrateCentre);
    StepFrames(1);
  }
};

TEST_F(AimSettingsTest, ADragKeepsTheSceneUnderTheFingerAtEveryZoom) {
  // A drag of 2 % of the screen's height right and 1.5 % up, as the window feeds it.
  const engine::Vec2 drag{0.02f, 0.015f};
  const engine::Vec2 look = drag * engine::kLookPerScreenHeight;
  // The view turns with the drag, so the scene moves the other way by the drag's length.
  const engine::Vec2 fingerPixels = -drag * kScreen.y;
  // Slider values for 0X, 1X, 2X, 3X and the slider's top.
  const std::map<const char*, float> zooms = {{"0X", 0.f}, {"1X", 10.f}, {"2X", 20.f}, {"3X", 40.f}, {"top", 60.f}};
  for (const bool scaled : {true, false}) {
    SCOPED_TRACE(scaled ? "scaled by the field of view" : "the gun's own zoom multiplier");
    Open();
    runtime().preferences().SetInt("aimScaleByFieldOfView", scaled ? 1 : 0);
    float worst = 0.f;
    for (const auto& [name, value] : zooms) {
      SCOPED_TRACE(name);
      const engine::Vec2 moved = DragAt(value, look);
      const float off = std::max(std::abs(moved.x / fingerPixels.x - 1.f), std::abs(moved.y / fingerPixels.y - 1.f));
      worst = std::max(worst, off);
      if (scaled) {
        EXPECT_LT(off, 0.1f) << moved.x << ", " << moved.y << " against the finger's " << fingerPixels.x << ", " << fingerPixels.y;
      }
    }
    if (!scaled) {
      EXPECT_GT(worst, 0.1f) << "without the scaling the scene slips under the finger, so the check above can fail";
    }
  }
}

TEST_F(AimSettingsTest, TheTurnStopsWhenTheFingerStops) {
  for (const float value : {0.f, 60.f}) {
    SCOPED_TRACE(value);
    Open();
    gun()->SwayDegrees = 0.f;  // the scope's own slow sway is not the drag's
    DragAt(value, {3.f, 2.f});
    const engine::Quat after = mainCamera()->transform().rotation();
    StepFrames(30);
    EXPECT_GT(std::abs(glm::dot(after, mainCamera()->transform().rotation())), 0.9999999f) << "no overshoot, no drift";
  }
}

TEST_F(AimSettingsTest, SensitivityAndInvertApplyFromTheNextFrame) {
  Open();
  const engine::Vec2 plain = DragAt(20.f, {1.f, 1.f});
  runtime().preferences().SetFloat("aimSensitivity", 2.f);
  runtime().preferences().SetInt("aimInvertY", 1);
  const engine::Vec2 changed = DragAt(20.f, {1.f, 1.f});
  EXPECT_NEAR(changed.x / plain.x, 2.f, 0.1f);
  EXPECT_NEAR(changed.y / plain.y, -2.f, 0.1f);
}

TEST(AimSettings, StoredValuesOutOfRangeReadAsTheNearestAllowed) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "sniper-aim-settings.json";
  std::filesystem::remove(file);
  engine::Preferences preferences(file);
  EXPECT_EQ(AimSettings::Read(preferences).sensitivity, 1.f) << "nothing stored";
  EXPECT_TRUE(AimSettings::Read(preferences).scaleByFieldOfView);
  const struct {
    float stored;
    float read;
  } cases[] = {{-3.f, kMinAimSensitivity}, {0.f, kMinAimSensitivity}, {99.f, kMaxAimSensitivity}, {1.5f, 1.5f}};
  for (const auto& c : cases) {
    preferences.SetFloat("aimSensitivity", c.stored);
    EXPECT_EQ(AimSettings::Read(preferences).sensitivity, c.read) << c.stored;
  }
  std::filesystem::remove(file);
}

}  // namespace
