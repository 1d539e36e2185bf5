// Markers over figures, seen in the window: each sits just above its figure's
// head and covers none of it, near (20 m, at 0X) and at the farthest figure of
// the campaign (mission 20's boss, some 330 m off, through the starting gun's
// strongest zoom). The pictures of missions 13 and 20 show their markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "frontend/marker_style.h"
#include "frontend/window_app.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/ui/ui.h"
#include "platform/first_person.h"
#include "platform/offscreen_indicator.h"
#include "platform/player_options.h"
#include "platform/ragdoll.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"
#include "tests/support/shooting_range.h"
#include "world/enemy_health_manager.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;
// The screenshots in these tests name no size, so this must equal the size they are taken at;
// otherwise the projected heads would not line up with the pixels.
constexpr engine::Vec2 kWindow{1280.f, 720.f};

// A rectangle of bottom-left pixels.
struct PixelRect {
  // Starts inside out, so the first point folded in with min and max replaces both corners.
  engine::Vec2 min{1e9f}, max{-1e9f};
};

// Where a character's head shows: the box its head collider fills on screen.
PixelRect HeadOnScreen(const engine::Camera& camera, engine::SceneObject& character) {
  // The head's box is the collider's, not the mesh's, so it follows the bone's current pose.
  auto* ragdoll = character.GetComponent<engine::Ragdoll>();
  const engine::Bounds b = ragdoll->bones()[static_cast<size_t>(ragdoll->IndexOf(engine::HumanoidBone::Head))].collider->bounds();
  PixelRect r;
  // The bits of i choose the corner: i = 5 (binary 101) takes max.x, min.y and max.z. All eight
  // are projected because from a slanted view any of them can be the outermost on screen.
  for (int i = 0; i < 8; ++i) {
    const engine::Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
    const engine::Vec3 p = camera.WorldToScreen(corner, kWindow);
    r.min = glm::min(r.min, engine::Vec2(p));
    r.max = glm::max(r.max, engine::Vec2(p));
  }
  return r;
}

// Pixels of either marker colour inside a pixel rectangle.
int MarkerPixels(const Picture& shot, const PixelRect& r) {
  int count = 0;
  // Both colours count whichever figure is checked, so a bystander's marker lying over an enemy's
  // head is caught too.
  for (const int id : {engine::kTargetIndicator, engine::kBystanderIndicator}) {
    const engine::Color color = frontend::MarkerStyleOf(id, false).color;
    // Clamped to the picture, as Picture::At does not check its range. A rectangle wholly outside
    // gives an empty loop and a count of 0.
    for (int y = std::max(0, static_cast<int>(r.min.y)); y <= std::min(shot.height - 1, static_cast<int>(r.max.y)); ++y)
      for (int x = std::max(0, static_cast<int>(r.min.x)); x <= std::min(shot.width - 1, static_cast<int>(r.max.x)); ++x)
        count += Distance(shot.AtFromBottom({static_cast<float>(x), static_cast<float>(y)}), color) < 0.1f ? 1 : 0;
  }
  return count;
}

// Checks that `character`'s head shows no marker and that its marker lies just above the head.
void ExpectMarkerAboveHead(const Picture& shot, const engine::Camera& camera, engine::SceneObject& character) {
  SCOPED_TRACE(character.name());
  const PixelRect head = HeadOnScreen(camera, character);
  // A head off to the side would hold no marker pixels simply because nothing is scanned there,
  // and the zero check below would pass without having looked.
  ASSERT_GT(head.min.x, 0.f);
  ASSERT_LT(head.max.x, kWindow.x);
  EXPECT_EQ(MarkerPixels(shot, head), 0) << "no marker over the head";
  // The marker's size is scaled from a 1080-high canvas to the window and given a fifth extra: a
  // size of 30 would become 30 * 720 / 1080 * 1.2 = 24 pixels.
  const float marker = frontend::kMarkerSize * kWindow.y / 1080.f * 1.2f;
  // The band starts at the head's top edge, reaches four marker sizes up and one to either side,
  // so a marker floating far above the head fails.
  const PixelRect above{{head.min.x - marker, head.max.y}, {head.max.x + marker, head.max.y + 4.f * marker}};
  EXPECT_GT(MarkerPixels(shot, above), 20) << "its marker just above it";
}

class NearMarkersWindowTest : public ShootingRangeTest {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
};

TEST_F(NearMarkersWindowTest, AtTwentyMetresEachMarkerSitsAboveItsFigureAndCoversNoHead) {
  // Only the depth is overwritten, so the figures keep their own sideways places and do not end up
  // behind one another through this change.
  for (LevelContent& level : content.levels)
    for (CharacterContent& c : level.layout.characters) c.position.z = 20.f;
  Open();
  // The heads are projected after the picture is taken, so the camera must hold still in between;
  // sway would shift them against the drawn markers.
  controller()->swayDegrees = 0.f;
  AimAt({2.f, 1.5f, 20.f});
  StepFrames(2);
  const Picture shot = WindowScreenshot(runtime(), kArtefacts / "markers_near.png");
  for (const char* name : {"Enemy", "Local", "Other"}) ExpectMarkerAboveHead(shot, *mainCamera(), *Character(name));
}

class MissionMarkersWindowTest : public ShippedGameplayTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }
  // Levels count from 0, so mission 20 is "Level_19". The level has to be launched first, since
  // the lookups are dereferenced at once.
  engine::SceneObject& Figure(int level, const std::string& name) {
    return runtime().FindObject("Level_" + std::to_string(level))->transform().Find(name)->object();
  }
  engine::Camera& PlayerCamera() { return *runtime().FindFirst<Gun>()->NormalCamera; }
  // Presses the zoom slider at its top, through the pointer.
  void ZoomAllTheWay() {
    // One canvas unit below the top edge, so the press still lands on the slider.
    const engine::Rect area = engine::RectTransform::Of(Ui("GamePlayHUD/ZoomSlider")).worldRect();
    const engine::Vec2 pixel = runtime().screen().ToScreen({area.center().x, area.max.y - 1.f});
    auto& pointer = runtime().system<engine::UiSystem>();
    pointer.PointerDown(pixel);
    pointer.PointerUp(pixel);
    StepFrames(120);
  }
};

TEST_F(MissionMarkersWindowTest, EveryFigureOfMissionThirteenIsMarked) {
  Launch(12, true);
  StepSeconds(1.f);
  auto* indicator = runtime().FindFirst<engine::OffscreenIndicator>();
  ASSERT_NE(indicator, nullptr);
  // Asks the indicator rather than the pixels, so figures outside the view are covered as well;
  // the picture saved afterwards is only for looking at.
  for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>()) EXPECT_TRUE(indicator->HasTarget(character->object())) << character->object().name();
  WindowScreenshot(runtime(), kArtefacts / "markers_mission_13.png");
}

TEST_F(MissionMarkersWindowTest, TheFarthestFigureShowsItsMarkerAboveItsHeadThroughTheStrongestZoom) {
  Launch(19, true);
  StepSeconds(0.5f);
  WindowScreenshot(runtime(), kArtefacts / "markers_mission_20.png");
  runtime().FindFirst<engine::FirstPersonController>()->swayDegrees = 0.f;
  engine::SceneObject& boss = Figure(19, "Syndicate Head");
  ZoomAllTheWay();
  auto* ragdoll = boss.GetComponent<engine::Ragdoll>();
  const engine::Vec3 head = ragdoll->bones()[static_cast<size_t>(ragdoll->IndexOf(engine::HumanoidBone::Head))].collider->bounds().center();
  // Aims 0.6 m below the head, which puts the head and the marker over it above the middle of the
  // picture.
  runtime().FindFirst<engine::FirstPersonController>()->object().FirstChild()->transform().LookAt(head - engine::Vec3{0.f, 0.6f, 0.f});
  StepFrames(2);
  const Picture shot = WindowScreenshot(runtime(), kArtefacts / "markers_mission_20_zoomed.png");
  // Guards the test's premise: were the boss moved closer in the content, the check below would no
  // longer cover the long range.
  EXPECT_GT(glm::distance(PlayerCamera().transform().position(), head), 300.f) << "the campaign's farthest figure";
  ExpectMarkerAboveHead(shot, PlayerCamera(), boss);
}

}  // namespace
