// Every gun of the store in a real window, side on against a plain backdrop,
// as the store and the upgrade screen build it: each one's stock, receiver,
// barrel, scope and magazine show where the builder put them, in the gun's
// own finish, and a gun with more range, zoom or rounds has a longer barrel,
// a larger scope or a deeper magazine on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_content.h"
#include "frontend/window_app.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "scenes/gun_model_builder.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/headless_fixture.h"

namespace {
using engine::Color;
using engine::Vec3;

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
const Color kBackdrop{0.55f, 0.6f, 0.65f, 1.f};

// Pixels of the picture's column band [x0, x1) and row band [y0, y1) that differ from the backdrop.
int Covered(const Picture& p, int x0, int x1, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Distance(p.At(x, y), kBackdrop) > 0.08f ? 1 : 0;
  return n;
}

}  // namespace

class RiflesWindowTest : public HeadlessTest {};

TEST_F(RiflesWindowTest, EveryGunShowsItsPartsSizedByItsStatistics) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const std::vector<GunsData> guns = LoadGameContent(DefaultContentFolder()).staticData.gunData;
  ASSERT_EQ(guns.size(), 5u);
  engine::Camera* camera = nullptr;
  runtime().Build([&] {
    camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
    camera->object().SetTag(engine::kMainCameraTag);
    camera->clear = engine::CameraClear::SolidColor;
    camera->clearColor = kBackdrop;
    camera->fieldOfView = 40.f;
    camera->transform().SetPosition({0.f, 0.f, -2.4f});
    auto* sun = runtime().CreateObject("Sun")->AddComponent<engine::Light>();
    sun->transform().SetRotation(engine::LookRotation({0.3f, -0.6f, 1.f}));
  });
  struct Seen {
    int barrel, magazine, scope;
  };
  std::vector<Seen> seen;
  for (size_t i = 0; i < guns.size(); ++i) {
    SCOPED_TRACE(guns[i].GunName);
    scenes::GunModel model;
    runtime().Build([&] { model = scenes::BuildGunModel(runtime(), "Rifle", nullptr, static_cast<int>(i), guns[i], 0); });
    const Picture shot = WindowScreenshot(runtime(), kArtefacts / ("rifle_" + std::to_string(i) + ".png"));
    ASSERT_EQ(shot.width, 1280);
    // Each named part shows at its place on screen.
    for (const char* part : {"Stock", "Grip", "Receiver", "Bolt", "TriggerGuard", "Barrel", "Muzzle", "Scope", "Mount", "Magazine"}) {
      SCOPED_TRACE(part);
      engine::SceneObject* object = model.root->transform().Find(part) ? &model.root->transform().Find(part)->object() : nullptr;
      ASSERT_NE(object, nullptr);
      const Vec3 at = camera->WorldToScreen(object->transform().position(), {1280.f, 720.f});
      const int x = static_cast<int>(at.x), y = 720 - static_cast<int>(at.y);
      EXPECT_GT(Covered(shot, x - 4, x + 4, y - 4, y + 4), 0) << "drawn where it sits";
    }
    // The barrel's run to the right of the receiver, the magazine's depth below it, the scope's size above.
    const auto screen = [&](const Vec3& p) { return camera->WorldToScreen(p, {1280.f, 720.f}); };
    const Vec3 receiver = screen(model.root->transform().Find("Receiver")->object().transform().position());
    const int rx = static_cast<int>(receiver.x), ry = 720 - static_cast<int>(receiver.y);
    seen.push_back({Covered(shot, rx + 160, 1280, ry - 30, ry + 30), Covered(shot, rx - 40, rx + 90, ry + 25, 720),
                    Covered(shot, rx - 200, rx + 200, 0, ry - 12)});
    runtime().Destroy(model.root);
    StepFrames(1);
  }
  // Statistics that grow make the part they name grow on screen.
  for (size_t a = 0; a < guns.size(); ++a)
    for (size_t b = 0; b < guns.size(); ++b) {
      SCOPED_TRACE(std::to_string(a) + " against " + std::to_string(b));
      if (guns[a].range > guns[b].range + 10.f) {
        EXPECT_GT(seen[a].barrel, seen[b].barrel);
      }
      if (guns[a].magzineSize > guns[b].magzineSize + 10.f) {
        EXPECT_GT(seen[a].magazine, seen[b].magazine);
      }
      if (guns[a].maxZoom > guns[b].maxZoom + 10.f) {
        EXPECT_GT(seen[a].scope, seen[b].scope);
      }
    }
}
