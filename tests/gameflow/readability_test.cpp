// Every figure of every mission can be read through the starting gun's scope:
// at its strongest zoom, in a 1280x720 window, each target and bystander is at
// least 48 pixels tall wherever the mission's content can take it (its place,
// its paths, its escape, the square it roams, the vehicle it rides).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/ui/ui_widgets.h"
#include "tests/support/shipped_gameplay.h"
#include "weapons/fps_input_controller.h"
#include "weapons/gun.h"

namespace {

constexpr float kWindowHeight = 720.f;
constexpr float kLeastPixels = 48.f;

// Every point the character's content can put its feet on.
std::vector<engine::Vec3> FeetReach(const CharacterContent& c, const LevelLayout& layout) {
  std::vector<engine::Vec3> points{c.position};
  const auto add = [&](const std::vector<engine::Vec3>& path) { points.insert(points.end(), path.begin(), path.end()); };
  add(c.patrol);
  if (c.actionSequence) add(c.actionSequence->path);
  if (c.attack) add(c.attack->escape);
  if (c.mission2) add(c.mission2->firingPath);
  if (c.roaming) {
    const float r = c.roaming->patrolDistance;
    for (const float x : {-r, r})
      for (const float z : {-r, r}) points.push_back({x, c.position.y, z});
  }
  if (!c.ridesOn.empty()) {
    const auto prop = std::find_if(layout.props.begin(), layout.props.end(), [&](const PropContent& p) { return p.name == c.ridesOn; });
    if (prop != layout.props.end()) {
      points = {prop->position + c.position};
      for (const engine::Vec3& p : prop->path) points.push_back(p + c.position);
    }
  }
  return points;
}

class ReadabilityTest : public ShippedGameplayTest {};

TEST_F(ReadabilityTest, EveryFigureOfEveryMissionIsAtLeast48PixelsTallAtTheStartingGunsStrongestZoom) {
  ASSERT_EQ(content.levels.size(), 20u);
  for (int level = 0; level < static_cast<int>(content.levels.size()); ++level) {
    SCOPED_TRACE("mission " + std::to_string(level + 1));
    ASSERT_NO_FATAL_FAILURE(Launch(level, true));
    auto* input = runtime().FindFirst<FPSInputController>();
    auto* gun = runtime().FindFirst<Gun>();
    ASSERT_TRUE(input && gun && gun->NormalCamera);
    // The slider at its top: the view the scope gives there, from where the camera stands.
    const float top = input->slider->maxValue();
    const float fieldOfView = gun->scope.FieldOfView(top, top);
    const float pixelsPerRadian = kWindowHeight / (2.f * std::tan(glm::radians(fieldOfView) / 2.f));
    const engine::Vec3 eye = gun->NormalCamera->transform().position();
    const LevelLayout& layout = content.levels[static_cast<size_t>(level)].layout;
    for (const CharacterContent& c : layout.characters) {
      float farthest = 0.f;
      for (const engine::Vec3& feet : FeetReach(c, layout)) farthest = std::max(farthest, glm::distance(eye, feet + engine::Vec3{0.f, c.height / 2.f, 0.f}));
      EXPECT_GE(c.height / farthest * pixelsPerRadian, kLeastPixels) << c.name << " at " << farthest << " m";
    }
  }
}

}  // namespace
