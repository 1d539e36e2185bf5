// The shipped levels' scenery in the "GamePlay" scene: each level's own light
// and sky once it is played, the lamps' point lights, and a rider carried by
// the truck it stands on, where a shot still finds him.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/data_manager.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/render_settings.h"
#include "platform/ragdoll.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "tests/support/headless_fixture.h"
#include "world/enemy_health_manager.h"

namespace {

class ShippedSceneryTest : public HeadlessTest {
 protected:
  void Play(int level) {
    Relaunch();
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    DataManager::Instance()->currentLevelSelected = level;
    runtime().scenes().LoadScene(scenes::kGamePlayScene);
    StepFrames(2);
  }
  engine::SceneObject* Named(const std::string& name) { return runtime().FindObject(name); }

  GameContent content = LoadGameContent(DefaultContentFolder());
};

void ExpectColour(const engine::Color& have, const engine::Color& want) {
  EXPECT_NEAR(have.r, want.r, 1e-5f);
  EXPECT_NEAR(have.g, want.g, 1e-5f);
  EXPECT_NEAR(have.b, want.b, 1e-5f);
}

}  // namespace

// Level 0 names no light and no sky of its own (the defaults and its skybox's
// colours); level 9 is a night under lamps; playing one after the other shows
// that nothing of the first stays behind.
TEST_F(ShippedSceneryTest, EachLevelShowsItsOwnSunAmbientSkyAndLamps) {
  for (int level : {9, 0}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    const LevelGameplayContent& g = content.levels[static_cast<size_t>(level)].gameplay;
    engine::SceneObject* sun = Named("Sun");
    ASSERT_TRUE(sun);
    EXPECT_NEAR(sun->transform().forward().y, -std::sin(glm::radians(g.light.sunPitch)), 1e-4f);
    const engine::Light* light = sun->GetComponent<engine::Light>();
    EXPECT_FLOAT_EQ(light->intensity, g.light.sunIntensity);
    ExpectColour(light->color, g.light.sunColor);
    const engine::RenderSettings& settings = engine::RenderSettings::Of(runtime());
    ExpectColour(settings.ambient, g.light.ambientSky);
    ExpectColour(settings.ambientGround, g.light.ambientGround);
    const SkyContent& skybox = content.skies[static_cast<size_t>(g.skybox)];
    ASSERT_TRUE(settings.skyMaterial);
    ExpectColour(settings.skyMaterial->GetColor("_SkyColor"), g.sky ? g.sky->top : skybox.top);
    ExpectColour(settings.skyMaterial->GetColor("_GroundColor"), g.sky ? g.sky->ground : skybox.ground);

    const auto& props = content.levels[static_cast<size_t>(level)].layout.props;
    const auto lamps = std::ranges::count_if(props, [](const PropContent& p) { return p.kind == PropKind::Lamp; });
    // Lamps shine from the start; the glow of blasts and fires waits, dark, for its particles.
    const auto lights = std::ranges::count_if(runtime().FindAll<engine::Light>(), [](const engine::Light* l) {
      return l->type == engine::LightType::Point && l->intensity > 0.f;
    });
    EXPECT_EQ(lights, lamps);
  }
}

// On the mountain pass the officer stands on the lead truck, which drives
// along the road from the start.
TEST_F(ShippedSceneryTest, ARiderMovesWithHisTruckAndAShotAtHimStrikesHim) {
  Play(5);
  engine::SceneObject* officer = Named("Officer");
  engine::SceneObject* truck = Named("LeadTruck");
  ASSERT_TRUE(officer && truck);
  ASSERT_EQ(officer->transform().parent(), &truck->transform());
  const engine::Vec3 before = officer->transform().position();
  const float riderToTruck = glm::distance(before, truck->transform().position());
  // Play starts once the objective panel is through: until then time stands still.
  GameManager::Instance()->StartLevel();
  StepSeconds(3.f);
  const engine::Vec3 after = officer->transform().position();
  EXPECT_GT(glm::distance(after, before), 3.f);
  EXPECT_NEAR(glm::distance(after, truck->transform().position()), riderToTruck, 0.05f);

  auto* ragdoll = officer->GetComponent<engine::Ragdoll>();
  ASSERT_TRUE(ragdoll);
  const engine::Vec3 chest = ragdoll->bones()[static_cast<size_t>(ragdoll->IndexOf(engine::HumanoidBone::Spine))].collider->bounds().center();
  const engine::Vec3 eye = chest + engine::Vec3{0.f, 2.f, -20.f};
  const auto hit = engine::PhysicsWorld::Of(runtime()).Raycast({eye, glm::normalize(chest - eye)}, 100.f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->GetComponentInParent<EnemyHealthManager>(), officer->GetComponent<EnemyHealthManager>());
}
