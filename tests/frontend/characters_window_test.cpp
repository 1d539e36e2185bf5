// The characters in a real window through a narrow lens, as a sniper sees
// them: for each role, one figure of each body shape (the eight heads spread
// over the rows) in the shirt colours of the shipped levels' kinds, in a row at 20 m and
// again at 150 m. Down the middle of each figure the head, the chest and the
// thighs are bands of different colour (skin, then the shirt or the role's
// garment, then the trousers or overalls), each drawn over the sky behind and
// each nearest to its own clothing's colour under the sun.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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

// The shirt colour of the first character of each kind in the shipped levels, in level order.
std::vector<Color> KindColours(const GameContent& content) {
  std::vector<CivilianType> kinds;
  std::vector<Color> colours;
  for (const LevelContent& level : content.levels)
    for (const CharacterContent& c : level.layout.characters)
      if (std::find(kinds.begin(), kinds.end(), c.kind) == kinds.end()) {
        kinds.push_back(c.kind);
        colours.push_back(c.color);
      }
  return colours;
}

// A name whose seed gives body shape `body` and head `head`.
std::string NameFor(int body, int head) {
  for (int n = 0;; ++n) {
    const std::string name = "Figure " + std::to_string(n);
    const engine::HumanoidDress dress = engine::DressFor(name, engine::HumanoidRole::Civilian, {}, {});
    if (dress.body == body && dress.head == head) return name;
  }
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
// The light is fitted on the bands from `firstFitted` on.
std::vector<int> NearestUnderOneLight(const std::vector<Color>& seen, const std::vector<Color>& expected, size_t firstFitted = 0) {
  float cross = 0.f, squares = 0.f;
  for (size_t i = firstFitted; i < seen.size(); ++i) cross += Dot(seen[i], expected[i]), squares += Dot(expected[i], expected[i]);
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

std::string Describe(const std::string& what, const std::vector<Color>& colours) {
  std::string out = what;
  for (const Color& c : colours)
    out += " (" + std::to_string(c.r).substr(0, 4) + " " + std::to_string(c.g).substr(0, 4) + " " + std::to_string(c.b).substr(0, 4) + ")";
  return out;
}

}  // namespace

class CharactersWindowTest : public HeadlessTest {};

TEST_F(CharactersWindowTest, HeadChestAndThighsReadAsSkinClothesAndTrousersNearAndFar) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const std::vector<Color> colours = KindColours(LoadGameContent(DefaultContentFolder()));
  ASSERT_GE(colours.size(), 3u) << "enemies, bystanders and others";
  const std::pair<engine::HumanoidRole, const char*> roles[] = {{engine::HumanoidRole::Guard, "guard"},
                                                                 {engine::HumanoidRole::Worker, "worker"},
                                                                 {engine::HumanoidRole::Civilian, "civilian"},
                                                                 {engine::HumanoidRole::Officer, "officer"}};
  const engine::HumanoidCharacterSettings defaults;
  const int count = engine::kHumanoidBodyShapes;
  const auto across = [&](int i) { return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kSpacing; };

  for (const auto& [role, roleName] : roles) {
    SCOPED_TRACE(roleName);
    engine::Camera* camera = nullptr;
    engine::Light* sun = nullptr;
    engine::SceneObject* row = nullptr;
    std::vector<engine::HumanoidDress> dresses;
    runtime().Build([&] {
      camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
      camera->object().SetTag(engine::kMainCameraTag);
      camera->clear = engine::CameraClear::SolidColor;
      camera->clearColor = kSky;
      camera->fieldOfView = 9.f;
      camera->transform().SetPosition({0.f, 0.95f, 0.f});
      sun = runtime().CreateObject("Sun")->AddComponent<engine::Light>();
      sun->transform().SetRotation(engine::LookRotation({0.3f, -0.5f, 1.f}));
      row = runtime().CreateObject("LineUp");
      for (int i = 0; i < count; ++i) {
        engine::HumanoidCharacterSettings settings;
        // Every head shows in some row.
        settings.name = NameFor(i, (i + count * static_cast<int>(role)) % engine::kHumanoidHeads);
        settings.role = role;
        settings.color = colours[static_cast<size_t>(i) % colours.size()];
        dresses.push_back(engine::DressFor(settings.name, role, settings.color, settings.skinColor));
        engine::SceneObject* character = engine::BuildHumanoidCharacter(runtime(), settings, row);
        character->transform().SetLocalPosition({across(i), 0.f, 0.f});
        character->transform().SetLocalEulerAngles({0.f, 180.f, 0.f});
        character->AddComponent<engine::Animator>(engine::HumanoidAnimatorDefinition());
      }
    });

    for (float distance : {20.f, 150.f}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(distance)) + " m");
      row->transform().SetPosition({0.f, 0.f, distance});
      const Picture shot = WindowScreenshot(
          runtime(), kArtefacts / ("characters_" + std::string(roleName) + "_" + std::to_string(static_cast<int>(distance)) + "m.png"));
      ASSERT_EQ(shot.width, 1280);
      for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("body " + std::to_string(i));
        const engine::HumanoidDress& dress = dresses[static_cast<size_t>(i)];
        // Head and chest down the middle; the thighs down the left leg, past the gap between them.
        const auto at = [&](float side, float height) { return Sample(shot, *camera, {across(i) + side, height, distance}); };
        const Color head = at(0.f, 1.7f), chest = at(0.f, 1.36f), thighs = at(0.1f, 0.62f);
        for (const Color& band : {head, chest, thighs}) EXPECT_GT(Distance(band, kSky), 0.1f) << "drawn over the sky";
        EXPECT_GT(Distance(head, chest), 0.08f) << "the head stands apart from the clothes";
        EXPECT_GT(Distance(chest, thighs), 0.06f) << "the chest stands apart from the thighs";
        // From 150 m a few pixels about the face's middle take in hair, brows and a beard.
        const bool far = distance > 100.f;
        const std::vector<int> nearest =
            NearestUnderOneLight({head, chest, thighs}, {defaults.skinColor, dress.chest, dress.trousers}, far ? 1 : 0);
        SCOPED_TRACE(Describe("seen", {head, chest, thighs}) + Describe(", expected", {defaults.skinColor, dress.chest, dress.trousers}));
        if (!far) {
          EXPECT_EQ(nearest[0], 0) << "a face of skin";
        }
        EXPECT_EQ(nearest[1], 1) << "the chest in its clothes";
        EXPECT_EQ(nearest[2], 2) << "the thighs in their trousers";
      }
    }
    for (engine::SceneObject* used : {row, &camera->object(), &sun->object()}) runtime().Destroy(used);
    StepFrames(1);
  }
}
