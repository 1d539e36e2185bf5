/*
 * Checks the parts that decide how a scene looks: material values, fog and sky settings, the reach
 * of lights and the material a mesh renderer draws with. Each test works on objects in the
 * fixture's headless runtime and reads the computed values back, so nothing has to be drawn.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_settings.h"
#include "tests/support/headless_fixture.h"

using engine::Color;
using engine::Material;
using engine::RenderSettings;

using SceneLookTest = HeadlessTest;

TEST_F(SceneLookTest, MaterialsTakeTheirShadersDefaultsAndCountEveryWrite) {
  auto circle = Material::Create("Hidden/Circle");
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->shaderName(), "Hidden/Circle");
  EXPECT_TRUE(circle->HasFloat("_Radius"));
  // Only the difference is tested, so it does not matter how many writes creation itself made.
  const uint64_t before = circle->revision();
  circle->SetFloat("_Radius", 0.6f);
  circle->SetFloat("_Radius", 0.6f);
  EXPECT_EQ(circle->GetFloat("_Radius"), 0.6f);
  EXPECT_EQ(circle->revision(), before + 2) << "an unchanged value still counts as a write";
  // A missing value reads as 0, just like one set to 0; HasFloat tells them apart.
  EXPECT_EQ(circle->GetFloat("_Missing"), 0.f);

  auto sky = Material::Create("SkyGradient");
  ASSERT_TRUE(sky && sky->HasColor("_SkyColor") && sky->HasColor("_HorizonColor"));

  EXPECT_EQ(Material::Create("Hidden/Nothing"), nullptr);
  EXPECT_TRUE(LogContains("no built-in shader named \"Hidden/Nothing\""));
}

TEST_F(SceneLookTest, RenderSettingsBelongToTheRuntimeAndResetOnASceneLoad) {
  RenderSettings& settings = RenderSettings::Of(runtime());
  EXPECT_EQ(&settings, &runtime().system<RenderSettings>());
  EXPECT_EQ(settings.FogVisibility(500.f), 1.f) << "fog is off by default";

  settings.fog = true;
  settings.fogDensity = 0.02f;
  settings.fogColor = {0.8f, 0.7f, 0.6f, 1.f};
  settings.skyMaterial = Material::Create("SkyGradient");
  // Visibility is exp(-density × distance): 0.02 × 50 = 1, so about 0.37 is left.
  EXPECT_NEAR(settings.FogVisibility(50.f), std::exp(-1.f), 1e-6f);
  // So far away that only the fog colour remains, while alpha stays that of the surface.
  const Color far = settings.Fogged({0.f, 0.f, 0.f, 0.5f}, 1e6f);
  EXPECT_NEAR(far.r, 0.8f, 1e-5f);
  EXPECT_EQ(far.a, 0.5f);

  // Checked inside the scene's own builder: the reset has to come before it, or it would wipe out
  // the settings a scene makes for itself.
  runtime().scenes().Register({0, "Next", [](engine::Runtime& r) { EXPECT_EQ(RenderSettings::Of(r).skyMaterial, nullptr); }});
  ASSERT_TRUE(runtime().scenes().LoadScene("Next"));
  StepFrames(1);
  // Read through the reference taken before the load, so the settings object has to be reset in
  // place and not replaced.
  EXPECT_FALSE(settings.fog);
  EXPECT_EQ(settings.skyMaterial, nullptr);
}

TEST_F(SceneLookTest, LightsReachAsFarAsTheirRangeAndSpotsOnlyWithinTheirCone) {
  auto* light = runtime().CreateObject("lamp")->AddComponent<engine::Light>();
  light->range = 10.f;
  struct Case {
    engine::LightType type;
    engine::Vec3 point;
    bool lit;
  };
  // The range of 10 does not limit a directional light, and a point light is already dark at
  // exactly 10. The last point is only about 7.1 away, so the cone alone keeps it dark.
  const Case cases[] = {
      {engine::LightType::Directional, {0.f, 0.f, 1e4f}, true},
      {engine::LightType::Point, {0.f, -9.f, 0.f}, true},
      {engine::LightType::Point, {0.f, 0.f, 10.f}, false},
      {engine::LightType::Spot, {0.f, 0.f, 9.f}, true},
      {engine::LightType::Spot, {5.f, 0.f, 5.f}, false},  // 45 degrees off a 30-degree cone
  };
  for (const Case& c : cases) {
    light->type = c.type;
    EXPECT_EQ(light->Attenuation(c.point) > 0.f, c.lit) << static_cast<int>(c.type) << " at " << c.point.x;
  }
  light->type = engine::LightType::Point;
  EXPECT_GT(light->Attenuation({0.f, 0.f, 2.f}), light->Attenuation({0.f, 0.f, 6.f}));
}

TEST_F(SceneLookTest, MeshRenderersDrawTheirFirstSlotWhileActiveAndEnabled) {
  auto* renderer = runtime().CreateObject("crate")->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere);
  EXPECT_EQ(renderer->material(), nullptr);
  // Without a material the renderer falls back to this grey.
  EXPECT_EQ(renderer->surfaceColor(), (Color{0.5f, 0.5f, 0.5f, 1.f}));
  auto red = Material::Create("Lit", {1.f, 0.f, 0.f, 1.f});
  renderer->materials = {Material::Create("Lit"), Material::Create("Lit")};
  // Replaces the first slot only; the second keeps its material.
  renderer->SetMaterial(red);
  EXPECT_EQ(renderer->materials.size(), 2u);
  EXPECT_EQ(renderer->surfaceColor(), red->color());
  // Compares addresses: renderers share the mesh data and do not hold copies.
  EXPECT_EQ(&renderer->meshData(), &engine::PrimitiveMeshData(engine::PrimitiveMesh::Sphere));
  EXPECT_TRUE(renderer->isActiveAndEnabled());
  renderer->SetEnabled(false);
  EXPECT_FALSE(renderer->isActiveAndEnabled());
}
