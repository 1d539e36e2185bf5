// The surface patterns in a real window: a wall of slabs, one per surface, in
// the same colour under the same sun. A plain slab is one flat tone; every
// pattern draws visible structure (windows, ribs, planks, grain, markings) on
// its slab, and the slabs' mean tones stay near the plain one, so a pattern
// reads as the material's colour rather than replacing it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/window_app.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/surface.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/headless_fixture.h"

namespace {
using engine::Vec2;
using engine::Vec3;

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
constexpr int kColumns = 5;
const Vec3 kSlabSize{5.f, 7.f, 1.f};

Vec3 SlabCentre(size_t index) {
  const int column = static_cast<int>(index) % kColumns, row = static_cast<int>(index) / kColumns;
  return {(static_cast<float>(column) - 2.f) * 6.5f, 4.f + static_cast<float>(row) * 8.f, 0.f};
}

struct Tones {
  float mean = 0.f, spread = 0.f;
};

// Mean and standard deviation of the brightness over the middle of a slab's face.
Tones TonesOf(const Picture& p, const engine::Camera& camera, const Vec3& centre) {
  const Vec2 size{1280.f, 720.f};
  const Vec2 a = Vec2(camera.WorldToScreen(centre - Vec3(kSlabSize.x, kSlabSize.y, 0.f) * 0.35f - Vec3(0.f, 0.f, 0.5f), size));
  const Vec2 b = Vec2(camera.WorldToScreen(centre + Vec3(kSlabSize.x, kSlabSize.y, 0.f) * 0.35f - Vec3(0.f, 0.f, 0.5f), size));
  double sum = 0, squares = 0;
  int n = 0;
  for (int y = static_cast<int>(std::min(a.y, b.y)); y < static_cast<int>(std::max(a.y, b.y)); ++y)
    for (int x = static_cast<int>(std::min(a.x, b.x)); x < static_cast<int>(std::max(a.x, b.x)); ++x) {
      const engine::Color c = p.AtFromBottom({static_cast<float>(x), static_cast<float>(y)});
      const double v = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
      sum += v;
      squares += v * v;
      ++n;
    }
  if (n == 0) return {};
  const double mean = sum / n;
  return {static_cast<float>(mean), static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)))};
}

}  // namespace

class SurfacesWindowTest : public HeadlessTest {};

TEST_F(SurfacesWindowTest, EveryPatternShowsStructureInTheMaterialsColour) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  engine::Camera* camera = nullptr;
  runtime().Build([&] {
    camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
    camera->object().SetTag(engine::kMainCameraTag);
    camera->clear = engine::CameraClear::SolidColor;
    camera->clearColor = {0.45f, 0.6f, 0.8f, 1.f};
    camera->transform().SetPosition({0.f, 12.f, -30.f});
    auto* sun = runtime().CreateObject("Sun")->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::LookRotation({0.35f, -0.5f, 1.f}));
    for (size_t i = 0; i < std::size(engine::kSurfaceNames); ++i) {
      engine::SceneObject* slab = runtime().CreateObject(std::string(engine::kSurfaceNames[i].second));
      slab->transform().SetPosition(SlabCentre(i));
      slab->transform().SetLocalScale(kSlabSize);
      auto material = engine::Material::Create("Lit", {0.62f, 0.55f, 0.45f, 1.f});
      material->SetSurface(engine::kSurfaceNames[i].first);
      slab->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, material);
    }
  });
  const Picture shot = WindowScreenshot(runtime(), kArtefacts / "surfaces.png");
  ASSERT_EQ(shot.width, 1280);

  const Tones plain = TonesOf(shot, *camera, SlabCentre(0));
  EXPECT_LT(plain.spread, 0.01f) << "a plain slab is one tone";
  for (size_t i = 1; i < std::size(engine::kSurfaceNames); ++i) {
    SCOPED_TRACE(std::string(engine::kSurfaceNames[i].second));
    const Tones t = TonesOf(shot, *camera, SlabCentre(i));
    EXPECT_GT(t.spread, plain.spread + 0.005f) << "structure on the slab";
    EXPECT_LT(std::abs(t.mean - plain.mean), 0.25f) << "in the material's colour";
  }
}
