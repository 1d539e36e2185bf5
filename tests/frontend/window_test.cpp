/*
 * Builds small scenes in a headless runtime, draws them through the real window or the scene
 * renderer, and checks the result. Most tests run the window for a fraction of a second of game
 * time, load the screenshots it wrote, and compare colours at pixels found by projecting world
 * points through the scene's own cameras. Two tests drive the renderer directly and compare its
 * counters between frames. The fixture's scene is the common background, so its camera pointer is
 * set only once that scene is built. Canvas positions are in 1920x1080 units and pictures are
 * 1280x720, so a canvas length shrinks by a third.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <memory>

#include "frontend/ad_placeholders.h"
#include "frontend/canvas_view.h"
#include "frontend/scene_renderer.h"
#include "frontend/window.h"
#include "frontend/window_app.h"
#include "platform/ads.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/render/render_settings.h"
#include "platform/engine/ui/ui.h"
#include "platform/offscreen_indicator.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/run_at.h"
#include "tests/support/ui_fixture.h"
#include "world/draw_debug_ray.h"

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace {
const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Makes the camera's circle fade an owned pass.
class CircleFade : public engine::Component {};

// Pixels in the first marker colour between two columns of a 1280x720 picture.
int MarkerPixels(const Picture& shot, int fromX, int toX) {
  int count = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = fromX; x < toX; ++x) {
      const Color c = shot.AtFromBottom({static_cast<float>(x), static_cast<float>(y)});
      // Strong red with little green and blue, which leaves out white text, the yellow and magenta
      // boxes and the grey ground.
      count += c.r > 0.8f && c.g < 0.4f && c.b < 0.4f ? 1 : 0;
    }
  return count;
}
}  // namespace

// A scene seen through the window: the sky, a ground plane, a red box ahead,
// a green box whose renderer is off and a yellow box on an inactive object,
// a label, a half-filled image and a slider; a circle fade closes in at 0.3 s
// of game time unless left out.
class WindowTest : public UiTest {
 protected:
  static constexpr Color kSky{0.1f, 0.25f, 0.85f, 1.f};
  static constexpr Color kHorizon{0.85f, 0.85f, 0.8f, 1.f};
  static constexpr Color kFill{0.2f, 0.8f, 0.3f, 1.f};
  const engine::Rect kLabelArea{{660.f, 860.f}, {1260.f, 980.f}};
  const engine::Rect kImageArea{{100.f, 250.f}, {500.f, 350.f}};

  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  // Gives each box a material of its own, even when colours repeat. The tests call it inside a
  // runtime Build, as they do for other objects.
  engine::SceneObject* Box(const std::string& name, Vec3 at, Color color, float size = 2.f) {
    engine::SceneObject* o = runtime().CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(Vec3(size));
    o->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, engine::Material::Create("Lit", color));
    return o;
  }

  // With closingFade the circle fade switches on at 0.3 s, so a test that takes its picture later,
  // or steps by large amounts, passes false to keep the view open.
  void BuildScene(bool closingFade = true) {
    runtime().Build([&] {
      auto sky = engine::Material::Create("SkyGradient");
      sky->SetColor("_SkyColor", kSky);
      sky->SetColor("_HorizonColor", kHorizon);
      sky->SetFloat("_Exponent", 8.f);
      engine::RenderSettings::Of(runtime()).skyMaterial = sky;

      camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
      camera->object().SetTag(engine::kMainCameraTag);
      camera->transform().SetPosition({0.f, 1.f, 0.f});
      auto* fade = camera->object().AddComponent<CircleFade>();
      circle = engine::Material::Create("Hidden/Circle");
      circle->SetFloat("_Radius", 0.25f);
      // The pass belongs to the CircleFade component, so switching that component on or off
      // switches the fade. It starts off, which leaves the early screenshots unfaded.
      camera->SetImagePass(*fade, circle);
      fade->SetEnabled(false);
      if (closingFade) {
        auto* later = camera->object().AddComponent<RunAt>();
        later->at = 0.3;
        // Captures the pointer by value because the action runs long after this closure has
        // returned.
        later->action = [fade] { fade->SetEnabled(true); };
      }

      auto* sun = runtime().CreateObject("sun")->AddComponent<engine::Light>();
      sun->transform().SetRotation(engine::LookRotation({0.3f, -1.f, 0.5f}));

      engine::SceneObject* ground = runtime().CreateObject("ground");
      ground->transform().SetLocalScale(Vec3(20.f, 1.f, 20.f));
      ground->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Plane, engine::Material::Create("Lit", {0.5f, 0.5f, 0.5f, 1.f}));

      Box("target", kBoxAt, {0.9f, 0.1f, 0.1f, 1.f});
      Box("hidden", kHiddenAt, {0.1f, 0.9f, 0.1f, 1.f})->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
      Box("inactive", kInactiveAt, {1.f, 1.f, 0.f, 1.f})->SetActive(false);

      engine::SceneObject* canvas = NewCanvas();
      // Takes an area measured from the canvas's bottom-left corner and turns it into an offset
      // from the canvas centre. The label's area has its centre at (960, 920), which becomes (0,
      // 380).
      auto place = [&](const std::string& name, const engine::Rect& area) {
        return NewRect(canvas, name, area.center() - Vec2(960.f, 540.f), area.size());
      };
      auto* label = place("title", kLabelArea)->AddComponent<engine::Label>();
      label->text = "SNIPER";
      label->color = {1.f, 1.f, 1.f, 1.f};
      label->fontSize = 90.f;
      auto* image = place("bar", kImageArea)->AddComponent<engine::Image>();
      image->color = kFill;
      image->type = engine::ImageType::Filled;
      // Half of the bar from x = 100 to 500 is filled, so the colour ends at x = 300.
      image->SetFillAmount(0.5f);
      engine::SceneObject* zoom = place("zoom", {{1400.f, 150.f}, {1800.f, 210.f}});
      zoom->AddComponent<engine::Image>()->color = {0.2f, 0.2f, 0.2f, 0.8f};
      zoom->AddComponent<engine::Slider>()->SetValue(0.4f);
    });
  }

  // In front of the camera, which stands at (0, 1, 0) looking along +z. The two undrawn boxes
  // stand to the sides, so neither covers the target nor is covered by it.
  const Vec3 kBoxAt{0.f, 1.5f, 8.f}, kHiddenAt{-4.f, 1.5f, 8.f}, kInactiveAt{4.f, 1.5f, 8.f};
  // Null until BuildScene has run; the tests use it afterwards to find where world points land in
  // the picture.
  engine::Camera* camera = nullptr;
  engine::MaterialPtr circle;
};

TEST_F(WindowTest, TheScreenshotsShowTheSkyTheBoxTheUiAndTheCircleFade) {
  BuildScene();
  frontend::WindowOptions options;
  // The first picture has no set time and is taken before the fade starts. The second is due at
  // 0.5 s, between the fade's start at 0.3 s and the end of the run at 0.7 s.
  options.screenshots = {{(kArtefacts / "first.png").string(), std::nullopt}, {(kArtefacts / "fade.png").string(), 0.5}};
  options.maxSeconds = 0.7;
  int frames = 0;
  // Returning true ends the run, so the frame count is a backstop in case game time does not
  // advance. The time check below shows that the run did reach its limit.
  const int result = frontend::RunWindow(runtime(), options, [&] { return ++frames > 10000; });
  for (const engine::LogEntry& e : engine::Log::Entries())
    if (e.level != engine::LogLevel::Info) ADD_FAILURE() << e.message;
  ASSERT_EQ(result, 0);
  EXPECT_GE(runtime().time().time, 0.7);
  EXPECT_EQ(runtime().screen().width, 1280);

  const Picture first = Picture::Load(kArtefacts / "first.png");
  ASSERT_EQ(first.width, 1280);
  ASSERT_EQ(first.height, 720);
  // At counts rows from the top, while AtFromBottom counts them from the bottom like the camera's
  // projection.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < first.width; x += 64) ASSERT_LT(Distance(first.At(x, y), kSky), 0.04f) << x << "," << y;
  // The camera is level, so the horizon lies at the middle row, 360. Row 356 is just above it,
  // where the sky should be close to its horizon colour.
  EXPECT_LT(Distance(first.At(20, 356), kHorizon), Distance(first.At(20, 356), kSky)) << "the sky fades to the horizon";

  const Vec2 size{1280.f, 720.f};
  const Color box = first.AtFromBottom(Vec2(camera->WorldToScreen(kBoxAt, size)));
  EXPECT_GT(box.r, 0.4f);
  EXPECT_LT(box.g, 0.15f);
  EXPECT_LT(box.b, 0.15f);
  const Color hidden = first.AtFromBottom(Vec2(camera->WorldToScreen(kHiddenAt, size)));
  EXPECT_FALSE(hidden.g > 0.6f && hidden.r < 0.3f) << "a disabled renderer is not drawn";
  const Color inactive = first.AtFromBottom(Vec2(camera->WorldToScreen(kInactiveAt, size)));
  EXPECT_FALSE(inactive.r > 0.7f && inactive.g > 0.7f && inactive.b < 0.3f) << "an inactive object is not drawn";

  // The label's white letters over the blue sky, and nothing white just below it.

  EXPECT_GT(WhitePixels(first, kLabelArea), 400);
  // The same rectangle moved down by 130, more than its height of 120, so the two do not overlap.
  // A count of 0 here shows that the sky itself is not taken for white.
  EXPECT_EQ(WhitePixels(first, {kLabelArea.min - Vec2(0.f, 130.f), kLabelArea.max - Vec2(0.f, 130.f)}), 0);

  // The image filled halfway from the left.
  const float quarter = kImageArea.size().x / 4.f;
  // A quarter of the 400-unit bar is 100, so the samples are at x = 200 in the filled half and x =
  // 400 in the empty half.
  const Color filled = first.AtFromBottom(CanvasPixel({kImageArea.min.x + quarter, kImageArea.center().y}));
  const Color empty = first.AtFromBottom(CanvasPixel({kImageArea.max.x - quarter, kImageArea.center().y}));
  EXPECT_LT(Distance(filled, kFill), 0.03f);
  EXPECT_GT(Distance(empty, kFill), 0.2f);

  // Later the circle fade leaves the centre clear and the corners black.
  const Picture fade = Picture::Load(kArtefacts / "fade.png");
  ASSERT_EQ(fade.width, 1280);
  EXPECT_LT(Distance(fade.AtFromBottom(Vec2(camera->WorldToScreen(kBoxAt, size))), box), 0.02f);
  // The last point is 200 pixels right of the centre and must be black, while the one checked
  // next, 160 to the right, must not be. A radius of 0.25 of the 720 rows would be 180 pixels,
  // between the two.
  for (const Vec2 corner : {Vec2(3.f, 3.f), Vec2(1276.f, 3.f), Vec2(3.f, 716.f), Vec2(1276.f, 716.f), Vec2(640.f + 200.f, 360.f)})
    EXPECT_LT(Distance(fade.AtFromBottom(corner), {0.f, 0.f, 0.f, 1.f}), 0.01f) << corner.x << "," << corner.y;
  EXPECT_GT(Distance(fade.AtFromBottom({640.f + 160.f, 340.f}), {0.f, 0.f, 0.f, 1.f}), 0.1f) << "inside the radius";
}

TEST_F(WindowTest, DrawCallsStayTheSameAsObjectsAreAdded) {
  frontend::WindowOptions options;
  // Opened before the renderer is made, and declared first so that it is destroyed after it. The
  // renderer needs the window's graphics context.
  auto window = frontend::Window::Open(options);
  ASSERT_TRUE(window);
  BuildScene();
  frontend::SceneRenderer renderer;
  ASSERT_TRUE(renderer.ready());
  StepFrames(1);
  renderer.Render(runtime(), 320, 180);
  const int few = renderer.drawCalls();
  runtime().Build([&] {
    // Ten rows of twenty: crate 43 stands at x = -7, z = 22. They share the mesh of the target box
    // but have separate materials, so an unchanged count means that the renderer groups them
    // rather than drawing them one by one.
    for (int i = 0; i < 200; ++i) Box("crate", {static_cast<float>(i % 20) - 10.f, 0.5f, 20.f + static_cast<float>(i / 20)}, {0.6f, 0.4f, 0.2f, 1.f});
  });
  StepFrames(1);
  renderer.Render(runtime(), 320, 180);
  EXPECT_EQ(renderer.drawCalls(), few);
  // Without this, a renderer that draws nothing would pass the comparison above.
  EXPECT_GT(few, 0);
}

TEST_F(WindowTest, TheShadowMapIsDrawnAgainOnlyWhenACasterOrTheViewMoves) {
  frontend::WindowOptions options;
  auto window = frontend::Window::Open(options);
  ASSERT_TRUE(window);
  BuildScene(false);
  engine::SceneObject* crate = nullptr;
  runtime().Build([&] { crate = Box("crate", {2.f, 0.5f, 8.f}, {0.6f, 0.4f, 0.2f, 1.f}, 1.f); });
  frontend::SceneRenderer renderer;
  ASSERT_TRUE(renderer.ready());
  // Steps the game, draws one frame and returns the running total of shadow redraws, so an
  // unchanged number means that the frame reused the map.
  const auto frame = [&] {
    StepFrames(1);
    renderer.Render(runtime(), 320, 180);
    return renderer.shadowRedraws();
  };
  EXPECT_EQ(frame(), 1);
  EXPECT_EQ(frame(), 1) << "nothing moved";
  crate->transform().SetPosition({2.5f, 0.5f, 8.f});
  EXPECT_EQ(frame(), 2) << "a caster moved";
  // The move counts once: a frame later the crate is at rest again and the map is reused.
  EXPECT_EQ(frame(), 2);
  camera->transform().SetPosition({0.f, 1.f, 30.f});
  EXPECT_EQ(frame(), 3) << "the view, and with it the map's box, moved";
}

// Over the same world: a gun-view camera on top drawing only its own layer,
// fog on a far box, a particle, an off-screen marker for a target behind, the
// ad banner, and later a full-screen ad card.
TEST_F(WindowTest, GunViewFogParticlesMarkersAndAdsAreDrawn) {
  BuildScene();
  constexpr int kGunLayer = 8;
  const Color fogColor{0.7f, 0.6f, 0.5f, 1.f};
  const Vec3 farAt{-40.f, 1.f, 150.f}, particleAt{3.f, 2.5f, 10.f};
  const Vec3 kGunViewAt{500.f, 1.f, 0.f}, kRifleOffset{0.5f, -0.3f, 1.5f};
  engine::Camera* gunView = nullptr;
  engine::LocalAdService* ads = nullptr;
  runtime().Build([&] {
    auto& settings = engine::RenderSettings::Of(runtime());
    settings.fog = true;
    settings.fogColor = fogColor;
    settings.fogDensity = 0.05f;
    // Clears the gun layer's bit so that the world camera skips that layer; the gun view's mask
    // below holds that bit alone.
    camera->layerMask &= ~(1u << kGunLayer);
    Box("far", farAt, {0.1f, 0.1f, 0.9f, 1.f});

    gunView = runtime().CreateObject("gun view")->AddComponent<engine::Camera>();
    gunView->depth = 1.f;
    // Keeps the colours the world camera has drawn and clears depth, so the rifle is not hidden by
    // nearer world objects.
    gunView->clear = engine::CameraClear::DepthOnly;
    gunView->layerMask = 1u << kGunLayer;
    // Away from the world, so the world camera would show gun-layer objects in front of it if it drew them.
    gunView->transform().SetPosition(kGunViewAt);
    Box("rifle", kGunViewAt + kRifleOffset, {0.95f, 0.95f, 0.1f, 1.f}, 0.3f)->SetLayer(kGunLayer);
    Box("gun-layer box before the world camera", Vec3(0.f, 1.f, 0.f) + kRifleOffset, {0.95f, 0.1f, 0.95f, 1.f}, 0.3f)
        ->SetLayer(kGunLayer);

    auto* sparks = runtime().CreateObject("sparks")->AddComponent<engine::ParticleSystem>();
    sparks->transform().SetPosition(particleAt);
    // No emission, no speed and a lifetime of 100 s leave the single emitted particle standing
    // still at its place for the whole run.
    sparks->emissionRate = 0.f;
    sparks->startSpeed = 0.f;
    sparks->startSize = 1.f;
    sparks->startLifetime = 100.f;
    sparks->startColor = {1.f, 0.f, 1.f, 1.f};
    sparks->endTint = {1.f, 1.f, 1.f, 1.f};
    sparks->Emit(1);

    engine::SceneObject* behind = runtime().CreateObject("behind");
    behind->transform().SetPosition({-10.f, 1.f, -1.f});
    runtime().CreateObject("indicator")->AddComponent<engine::OffscreenIndicator>()->AddTarget(*behind, 0);

    auto service = std::make_unique<engine::LocalAdService>(runtime());
    // The runtime takes ownership below, so the raw pointer is taken first for the calls that
    // follow and for the delayed action.
    ads = service.get();
    runtime().AddSystem(std::move(service));
    ads->Initialize(true);
    ads->ShowBanner(2);
    auto* later = camera->object().AddComponent<RunAt>();
    later->at = 0.2;
    later->action = [ads] { ads->ShowInterstitial(1); };
  });
  frontend::WindowOptions options;
  // The first picture is taken before the full-screen ad opens at 0.2 s, the second at 0.3 s while
  // it is up.
  options.screenshots = {{(kArtefacts / "overlays.png").string(), std::nullopt}, {(kArtefacts / "ad_card.png").string(), 0.3}};
  options.maxSeconds = 0.35;
  ASSERT_EQ(frontend::RunWindow(runtime(), options), 0);

  const Picture shot = Picture::Load(kArtefacts / "overlays.png");
  ASSERT_EQ(shot.width, 1280);
  const Vec2 size{1280.f, 720.f};
  const Vec2 riflePixel = Vec2(gunView->WorldToScreen(kGunViewAt + kRifleOffset, size));
  const Color rifle = shot.AtFromBottom(riflePixel);
  // Yellow passes and magenta fails on green, which tells the rifle from the box placed at the
  // same offset before the world camera.
  EXPECT_GT(rifle.r, 0.4f);
  EXPECT_GT(rifle.g, 0.4f);
  EXPECT_LT(rifle.b, 0.15f) << "the gun-view camera draws its layer over the world";
  // Both boxes project to the same pixel; the world camera's one is left out, the gun view's drawn.
  EXPECT_LT(glm::distance(riflePixel, Vec2(camera->WorldToScreen(Vec3(0.f, 1.f, 0.f) + kRifleOffset, size))), 1.f);
  EXPECT_LT(Distance(shot.At(640, 2), kSky), 0.04f) << "the world camera's sky still shows under the gun view";

  const auto& settings = engine::RenderSettings::Of(runtime());
  // The box is about 155 from the camera, the root of 40² + 150², far enough for its blue to
  // vanish in the fog.
  const Color far = shot.AtFromBottom(Vec2(camera->WorldToScreen(farAt, size)));
  EXPECT_LT(Distance(far, fogColor), 0.02f) << "150 m in fog of 0.05 per metre leaves the fog colour";
  const Color spark = shot.AtFromBottom(Vec2(camera->WorldToScreen(particleAt, size)));
  // The root of 3² + 1.5² + 10², about 10.5. The expected colour comes from the settings' own fog
  // function, so the drawn fog has to agree with it.
  const float sparkDistance = glm::distance(particleAt, camera->transform().position());
  EXPECT_LT(Distance(spark, settings.Fogged({1.f, 0.f, 1.f, 1.f}, sparkDistance)), 0.03f) << "a particle, fogged";

  // The target behind on the left: a marker on the left edge, in the first marker colour.
  EXPECT_GT(MarkerPixels(shot, 0, 120), 200);

  // The banner sits in the strip kept free along the bottom edge, the canvas above it.
  frontend::CanvasView keeping;
  // The view has to know of the reserved strip to convert canvas points the way the window did
  // while the banner was showing.
  keeping.reservedBottom = engine::kAdBannerUnits;
  const engine::Rect bannerArea = frontend::AdBannerArea(keeping.screen());
  const Vec2 banner = keeping.CanvasToDrawable(bannerArea.min + Vec2(10.f, 10.f));
  EXPECT_LT(banner.y, 12.f);
  EXPECT_LT(Distance(shot.AtFromBottom(banner), {0.12f, 0.12f, 0.16f, 1.f}), 0.03f);
  EXPECT_LT(Distance(shot.AtFromBottom({640.f, 1.f}), {0.12f, 0.12f, 0.16f, 1.f}), 0.03f);

  const Picture card = Picture::Load(kArtefacts / "ad_card.png");
  ASSERT_EQ(card.width, 1280);
  for (const Vec2 p : {Vec2(5.f, 5.f), Vec2(640.f, 100.f), Vec2(1275.f, 715.f)})
    EXPECT_LT(Distance(card.AtFromBottom(p), {0.06f, 0.06f, 0.09f, 1.f}), 0.02f) << "the card covers the window";
  EXPECT_GT(Distance(card.AtFromBottom(keeping.CanvasToDrawable(frontend::kAdCardCloseButton.center() + Vec2(30.f, 0.f))), {0.06f, 0.06f, 0.09f, 1.f}), 0.1f)
      << "the close button shows";
}

// Two targets behind the camera, one on each side: the left one's marker sits
// under an opaque panel, the right one's in the open.
TEST_F(WindowTest, OffScreenMarkersLieUnderTheUi) {
  BuildScene();
  const Color panel{0.15f, 0.15f, 0.2f, 1.f};
  runtime().Build([&] {
    auto* indicator = runtime().CreateObject("indicator")->AddComponent<engine::OffscreenIndicator>();
    for (const float side : {-10.f, 10.f}) {
      engine::SceneObject* target = runtime().CreateObject("behind");
      target->transform().SetPosition({side, 1.f, -1.f});
      indicator->AddTarget(*target, 0);
    }
    // Centred 660 left of the canvas centre and 600 wide, the panel covers canvas x from 0 to 600,
    // which is pixels 0 to 400 and so includes the left marker's columns.
    NewRect(NewCanvas(), "panel", {-660.f, 0.f}, {600.f, 1080.f})->AddComponent<engine::Image>()->color = panel;
  });
  frontend::WindowOptions options;
  options.screenshots = {{(kArtefacts / "marker_under_panel.png").string(), std::nullopt}};
  options.maxSeconds = 0.05;
  ASSERT_EQ(frontend::RunWindow(runtime(), options), 0);

  const Picture shot = Picture::Load(kArtefacts / "marker_under_panel.png");
  ASSERT_EQ(shot.width, 1280);
  EXPECT_EQ(MarkerPixels(shot, 0, 120), 0) << "the panel covers the left marker";
  EXPECT_LT(Distance(shot.AtFromBottom({40.f, 360.f}), panel), 0.02f);
  // Columns 1160 to 1280 mirror the left strip of 120, and show that markers were drawn at all.
  EXPECT_GT(MarkerPixels(shot, 1160, 1280), 200) << "the right marker shows";
}

// A debug ray crossing the view in front of the target box: a thin red line
// from its object onwards, and nothing before its start. The second frame
// steps as far as a frame may (as on a loaded machine, where the first frame
// drawn in software is slow), which once carried the picture past the scene's
// closing circle fade.
TEST_F(WindowTest, ADebugRayIsDrawnAsALineFromItsObject) {
  BuildScene(false);
  // At the camera's height, so the ray projects to a level line, and at z = 6, in front of the
  // target box whose near face is at z = 7.
  const Vec3 rayStart{-3.f, 1.f, 6.f};
  runtime().Build([&] {
    engine::SceneObject* o = runtime().CreateObject("ray");
    o->transform().SetPosition(rayStart);
    o->transform().SetEulerAngles({0.f, 90.f, 0.f});  // along +x
    o->AddComponent<DrawDebugRay>();
  });
  frontend::WindowOptions options;
  options.screenshots = {{(kArtefacts / "debug_ray.png").string(), 0.1, {}}};
  options.maxSeconds = 0.15;
  int frame = 0;
  // Replaces the second frame's step with the largest one allowed and passes the others through
  // unchanged.
  options.beforeStep = [&](float delta) { return ++frame == 2 ? runtime().time().maximumDeltaTime : delta; };
  ASSERT_EQ(frontend::RunWindow(runtime(), options), 0);

  const Picture shot = Picture::Load(kArtefacts / "debug_ray.png");
  ASSERT_EQ(shot.width, 1280);
  const Vec2 size{1280.f, 720.f};
  // The reddest pixel in a short column through a point's projection.
  auto reddest = [&](const Vec3& at) {
    const Vec2 p = Vec2(camera->WorldToScreen(at, size));
    // Starts at a red minus green of -1, so nearly any sampled pixel replaces it. Five rows are
    // searched because the thin line may land a row beside the projected point.
    Color best{0.f, 1.f, 1.f, 1.f};
    for (int dy = -2; dy <= 2; ++dy) {
      const Color c = shot.AtFromBottom({p.x, p.y + static_cast<float>(dy)});
      if (c.r - c.g > best.r - best.g) best = c;
    }
    return best;
  };
  for (float x : {-2.5f, 0.f, 3.f}) {
    SCOPED_TRACE(x);
    // The ray starts at x = -3, so adding 3 turns a world x into a distance along it: -2.5 is 0.5
    // from the start and 3 is 6 from it. At x = 0 the line crosses the red target box, and the
    // strict limits tell the line's pure red from the box's shaded red.
    const Color c = reddest(rayStart + Vec3(x + 3.f, 0.f, 0.f));
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.05f);
    EXPECT_LT(c.b, 0.05f);
  }
  EXPECT_LT(reddest(rayStart - Vec3(1.f, 0.f, 0.f)).r - reddest(rayStart - Vec3(1.f, 0.f, 0.f)).g, 0.2f)
      << "nothing before the ray's start";
}
