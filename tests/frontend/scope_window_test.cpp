// The scope on one figure at 1X and at 3X, seen in the window: the higher
// label is the stronger scope, and the head is drawn where and as large as
// the camera's field of view puts it, several times larger at 3X.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "platform/engine/physics/collider.h"
#include "platform/ragdoll.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shooting_range.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
constexpr engine::Vec2 kWindow{1280.f, 720.f};

class ScopeWindowTest : public ShootingRangeTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  // The head's height on screen (pixels) and the share of its box drawn unlike the sky beside it.
  std::pair<float, float> HeadIn(const Picture& shot) {
    auto* ragdoll = Character("Enemy")->GetComponent<engine::Ragdoll>();
    const engine::Bounds b = ragdoll->bones()[static_cast<size_t>(ragdoll->IndexOf(engine::HumanoidBone::Head))].collider->bounds();
    const engine::Vec3 low = mainCamera()->WorldToScreen(b.center() - engine::Vec3{0.f, b.extents().y, 0.f}, kWindow);
    const engine::Vec3 high = mainCamera()->WorldToScreen(b.center() + engine::Vec3{0.f, b.extents().y, 0.f}, kWindow);
    const float height = high.y - low.y;
    const engine::Vec2 centre = (engine::Vec2(low) + engine::Vec2(high)) * 0.5f;
    const engine::Color sky = shot.AtFromBottom(centre + engine::Vec2{2.5f * height, 0.f});
    int same = 0, all = 0;
    const float half = height * 0.35f;  // inside the sphere's outline
    for (float y = centre.y - half; y <= centre.y + half; y += 1.f)
      for (float x = centre.x - half; x <= centre.x + half; x += 1.f, ++all) same += Distance(shot.AtFromBottom({x, y}), sky) > 0.12f;
    return {height, all ? static_cast<float>(same) / static_cast<float>(all) : 0.f};
  }
};

TEST_F(ScopeWindowTest, TheHeadGrowsFrom1XTo3XAsTheFieldOfViewSays) {
  Open();
  controller()->swayDegrees = 0.f;
  float heights[2] = {};
  const struct {
    float value;
    const char* label;
    const char* file;
  } zooms[] = {{10.f, "1X", "scope_1x.png"}, {40.f, "3X", "scope_3x.png"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(zooms[i].label);
    input()->slider->SetValue(zooms[i].value);
    AimAt(HeadOf("Enemy") + engine::Vec3{0.f, 0.03f, 0.f});  // just above the crosshair's centre mark
    StepFrames(120);
    ASSERT_EQ(input()->x2X->text, zooms[i].label);
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / zooms[i].file);
    const auto [height, drawn] = HeadIn(shot);
    heights[i] = height;
    // Most of the box: the lit side of the face is near this range's evening sky in colour.
    EXPECT_GT(drawn, 0.75f) << "the head is drawn where the camera puts it";
  }
  EXPECT_GT(heights[1], 2.5f * heights[0]) << "3X is the stronger scope";
}

}  // namespace
