// The characters in a real window through a narrow lens, as a sniper sees
// them: one of each kind the shipped levels have, in its own shirt colour, in
// a row at 20 m and again at 150 m. Down the middle of each figure the head,
// the torso and the legs are bands of different colour (skin above shirt above
// trousers), each drawn over the sky behind and each nearest to its own
// clothing's colour under the sun.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_content.h"
#include "frontend/window_app.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/humanoid_character.h"
#include "platform/humanoid_look.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/headless_fixture.h"

namespace {
using engine::Color;
using engine::Vec2;
using engine::Vec3;

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
const Color kSky{0.55f, 0.7f, 0.9f, 1.f};
constexpr float kSpacing = 1.f;

// The first character of each kind in the shipped levels, in level order.
std::vector<CharacterContent> OneOfEachKind(const GameContent& content) {
  std::vector<CharacterContent> found;
  for (const LevelContent& level : content.levels)
    for (const CharacterContent& c : level.layout.characters) {
      bool seen = false;
      for (const CharacterContent& f : found) seen = seen || f.kind == c.kind;
      if (!seen) found.push_back(c);
    }
  return found;
}

// The mean colour of the 3x3 pixels about a world point.
Color Sample(const Picture& p, const engine::Camera& camera, const Vec3& world) {
  const Vec3 at = camera.WorldToScreen(world, {static_cast<float>(p.width), static_cast<float>(p.height)});
  Color sum{0.f, 0.f, 0.f, 1.f};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const Color c = p.AtFromBottom({at.x + static_cast<float>(dx), at.y + static_cast<float>(dy)});
      sum.r += c.r / 9.f, sum.g += c.g / 9.f, sum.b += c.b / 9.f;
    }
  return sum;
}

float Dot(const Color& a, const Color& b) { return a.r * b.r + a.g * b.g + a.b * b.b; }
Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, 1.f}; }

// For each seen band, the index of the expected colour it is nearest to once
// all are lit alike: the one light level that best maps the expected colours
// onto the seen ones scales them all.
std::vector<int> NearestUnderOneLight(const std::vector<Color>& seen, const std::vector<Color>& expected) {
  float cross = 0.f, squares = 0.f;
  for (size_t i = 0; i < seen.size(); ++i) cross += Dot(seen[i], expected[i]), squares += Dot(expected[i], expected[i]);
  const float light = cross / squares;
  std::vector<int> nearest;
  for (const Color& band : seen) {
    int best = 0;
    for (size_t j = 1; j < expected.size(); ++j)
      if (Distance(band, Scaled(expected[j], light)) < Distance(band, Scaled(expected[static_cast<size_t>(best)], light)))
        best = static_cast<int>(j);
    nearest.push_back(best);
  }
  return nearest;
}

}  // namespace

class CharactersWindowTest : public HeadlessTest {};

TEST_F(CharactersWindowTest, HeadTorsoAndLegsReadAsSkinShirtAndTrousersNearAndFar) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const std::vector<CharacterContent> kinds = OneOfEachKind(LoadGameContent(DefaultContentFolder()));
  ASSERT_GE(kinds.size(), 3u) << "enemies, bystanders and others";

  engine::Camera* camera = nullptr;
  engine::SceneObject* row = nullptr;
  const engine::HumanoidCharacterSettings defaults;
  runtime().Build([&] {
    camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
    camera->object().SetTag(engine::kMainCameraTag);
    camera->clear = engine::CameraClear::SolidColor;
    camera->clearColor = kSky;
    camera->fieldOfView = 9.f;
    camera->transform().SetPosition({0.f, 0.95f, 0.f});
    auto* sun = runtime().CreateObject("Sun")->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::LookRotation({0.3f, -0.5f, 1.f}));
    row = runtime().CreateObject("LineUp");
    for (size_t i = 0; i < kinds.size(); ++i) {
      engine::HumanoidCharacterSettings settings;
      settings.name = kinds[i].name;
      settings.height = kinds[i].height;
      settings.color = kinds[i].color;
      engine::SceneObject* character = engine::BuildHumanoidCharacter(runtime(), settings, row);
      character->transform().SetLocalPosition({(static_cast<float>(i) - static_cast<float>(kinds.size() - 1) * 0.5f) * kSpacing, 0.f, 0.f});
      character->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
      character->AddComponent<engine::Animator>(engine::HumanoidAnimatorDefinition());
    }
  });

  for (float distance : {20.f, 150.f}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(distance)) + " m");
    row->transform().SetPosition({0.f, 0.f, distance});
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / ("characters_" + std::to_string(static_cast<int>(distance)) + "m.png"));
    ASSERT_EQ(shot.width, 1280);
    for (size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE(kinds[i].name);
      const float x = (static_cast<float>(i) - static_cast<float>(kinds.size() - 1) * 0.5f) * kSpacing;
      const float s = kinds[i].height / 1.8f;
      // Head and torso down the middle; the legs down the left leg, past the gap between them.
      const auto at = [&](float side, float height) { return Sample(shot, *camera, {x + side, height * s, distance}); };
      const Color head = at(0.f, 1.7f), torso = at(0.f, 1.36f), legs = at(0.1f * s, 0.6f);
      for (const Color& band : {head, torso, legs}) EXPECT_GT(Distance(band, kSky), 0.1f) << "drawn over the sky";
      EXPECT_GT(Distance(head, torso), 0.08f) << "the head stands apart from the shirt";
      EXPECT_GT(Distance(torso, legs), 0.06f) << "the shirt stands apart from the trousers";
      const std::vector<int> nearest = NearestUnderOneLight(
          {head, torso, legs}, {defaults.skinColor, kinds[i].color, engine::TrousersFor(kinds[i].color)});
      EXPECT_EQ(nearest, (std::vector<int>{0, 1, 2})) << "skin above shirt above trousers";
    }
  }
}
