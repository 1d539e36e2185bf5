/*
 * Plays the hero scene in a real window by a fixed timetable and then judges it from the saved
 * pictures. SetUp registers and loads the scene, and PressAt plants objects that send pointer
 * events once their game time comes. RunWindow then runs the whole timetable in one go and takes
 * the screenshots, so presses and pictures must be set up before it is called. After the run, the
 * cameras' final state gives the pixels to look at, and the pictures are compared with fixed
 * colours and with each other.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_content.h"
#include "frontend/window.h"
#include "frontend/window_app.h"
#include "platform/engine/render/camera.h"
#include "scenes/hero_scene.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/run_at.h"
#include "tests/support/ui_fixture.h"
#include "weapons/fps_engine_gun.h"
#include "weapons/fps_engine_shooter_controller.h"

using engine::Color;
using engine::Vec2;

namespace {
const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
const Color kBlack{0.f, 0.f, 0.f, 1.f};

bool Yellow(const Color& c) { return c.r > 0.6f && c.g > 0.5f && c.b < 0.25f; }
bool Dark(const Color& c) { return c.r < 0.1f && c.g < 0.1f && c.b < 0.1f; }
}  // namespace

// The hero scene in the window: the circle opens, the flicker button is
// pressed, later the slider zooms in and out, all through the UI pointer.
class HeroWindowTest : public UiTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
    // The builder runs when the scene is loaded and reads the gun data from the fixture's content,
    // so it captures the fixture itself.
    runtime().scenes().Register({scenes::kHeroBuildIndex, scenes::kHeroScene,
                                 [this](engine::Runtime& rt) { scenes::BuildHeroScene(rt, content.staticData.gunData); }});
    ASSERT_TRUE(runtime().scenes().LoadScene(scenes::kHeroScene));
  }
  // Presses the canvas point at game time `at` and lets go at `releaseAt`.
  void PressAt(double at, Vec2 canvasPoint, Vec2 releaseAt) {
    runtime().Build([&] {
      auto* press = runtime().CreateObject("press")->AddComponent<RunAt>();
      press->at = at;
      // The action runs long after PressAt has returned, so the points are captured by value.
      // Press, move and release all happen in that one call, with no frame between them.
      press->action = [this, canvasPoint, releaseAt] {
        ui().PointerDown(Pixel(canvasPoint));
        ui().PointerMove(Pixel(releaseAt));
        ui().PointerUp(Pixel(releaseAt));
      };
    });
  }
  void PressAt(double at, Vec2 canvasPoint) { PressAt(at, canvasPoint, canvasPoint); }
  static std::string Shot(const char* name) { return (kArtefacts / name).string(); }
  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(HeroWindowTest, TheCircleOpensTheBeaconFlickersAwayAndTheScopeComesAndGoes) {
  PressAt(0.3, {200.f, 100.f});            // FLICKER
  // Each press and the screenshot that checks it lie more than the longest frame (1/3 s) apart,
  // so a slow frame cannot carry the next press into the picture of the last one.
  PressAt(5.6, {1800.f, 220.f + 640.f});   // the slider's top: zoom in
  // The slider's bar runs from 220 up to 860. The press at 300 lies on it and the release at 100
  // lies below its end, which takes the slider to its lowest value.
  PressAt(6.9, {1800.f, 300.f}, {1800.f, 100.f});  // dragged below its bottom: zoom out
  frontend::WindowOptions options;
  options.screenshots = {{Shot("hero_reveal.png"), 0.8}, {Shot("hero_glitch.png"), 1.52},
                         {Shot("hero_open.png"), 3.0},   {Shot("hero_zooming.png"), 5.7},
                         {Shot("hero_zoomed.png"), 6.4}, {Shot("hero_zoomed_out.png"), 7.6}};
  // Just past the last screenshot at 7.6 seconds, so that all six are taken before the run stops.
  options.maxSeconds = 7.7;
  ASSERT_EQ(frontend::RunWindow(runtime(), options), 0);
  // A warning or error logged during the run fails the test, even if the pictures look right.
  for (const engine::LogEntry& e : engine::Log::Entries())
    if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.message;

  engine::Camera* main = engine::Camera::Main(runtime());
  ASSERT_TRUE(main);
  FPSEngineGun* gun = runtime().FindObject("HeroRig")->GetComponent<FPSEngineShooterController>()->currentGun.get();
  EXPECT_EQ(gun->gunnCurrentState, FPSEngineGun::GunsStates::ZOOMED_OUT);
  const Vec2 size{1280.f, 720.f};
  // Projected after the run, when the view is zoomed out again, so these points fit the pictures
  // taken before and after the zoom. The rifle is drawn by the gun's own camera and has to be
  // projected through that one.
  const Vec2 lamp = Vec2(main->WorldToScreen({3.5f, 2.3f, 18.f}, size));
  const Vec2 rifle = Vec2(gun->gunViewCamera->WorldToScreen(gun->transform().position(), size));
  const Vec2 corners[] = {{3.f, 3.f}, {1276.f, 3.f}, {3.f, 716.f}, {1276.f, 716.f}};
  const Vec2 centre{640.f, 360.f}, leftBand{60.f, 400.f};

  const Picture reveal = Picture::Load(kArtefacts / "hero_reveal.png");
  ASSERT_EQ(reveal.width, 1280);
  for (const Vec2 c : corners) EXPECT_LT(Distance(reveal.AtFromBottom(c), kBlack), 0.01f) << "closed at the corners";
  // Sampled 60 pixels above the centre, away from the middle of the white crosshair.
  EXPECT_GT(Distance(reveal.AtFromBottom(centre + Vec2(0.f, 60.f)), kBlack), 0.3f) << "open in the middle";

  const Picture open = Picture::Load(kArtefacts / "hero_open.png");
  for (const Vec2 c : corners) EXPECT_GT(Distance(open.AtFromBottom(c), kBlack), 0.1f) << "open to the corners";
  EXPECT_TRUE(Yellow(open.AtFromBottom(lamp))) << "the beacon still shines";
  // The smallest of the three channels has to be bright, which rules out a strong single colour
  // such as the beacon's yellow.
  EXPECT_GT(std::min({open.AtFromBottom(centre).r, open.AtFromBottom(centre).g, open.AtFromBottom(centre).b}), 0.8f)
      << "the white crosshair";
  // The reference for the rifle: the zoomed picture has to differ from it at this pixel, and the
  // zoomed-out one has to match it again.
  const Color heldRifle = open.AtFromBottom(rifle);

  const Picture zoomed = Picture::Load(kArtefacts / "hero_zoomed.png");
  EXPECT_TRUE(Dark(zoomed.AtFromBottom(leftBand))) << "the scope's band";
  EXPECT_TRUE(Dark(zoomed.AtFromBottom(centre))) << "the scope's cross";
  EXPECT_GT(Distance(zoomed.AtFromBottom(rifle), heldRifle), 0.1f) << "the gun view is off";

  const Picture back = Picture::Load(kArtefacts / "hero_zoomed_out.png");
  EXPECT_FALSE(Dark(back.AtFromBottom(leftBand)));
  EXPECT_LT(Distance(back.AtFromBottom(rifle), heldRifle), 0.05f) << "the rifle is back";
  // The same pixel was yellow at 3.0 seconds, so the flicker pressed at 0.3 seconds takes effect
  // only after that.
  EXPECT_FALSE(Yellow(back.AtFromBottom(lamp))) << "the beacon flickered away";
}
