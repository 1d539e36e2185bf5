#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tests/support/ui_fixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {
void ExpectRect(const Rect& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.min.x, min.x, 1e-3f);
  EXPECT_NEAR(r.min.y, min.y, 1e-3f);
  EXPECT_NEAR(r.max.x, max.x, 1e-3f);
  EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}
}  // namespace

using UiLayoutTest = UiTest;

TEST_F(UiLayoutTest, AnchorsPivotAndSizePlaceRectanglesInTheirParent) {
  engine::SceneObject* canvas = NewCanvas();
  // A 800x400 panel centred on the canvas: (560, 340) to (1360, 740).
  engine::SceneObject* panel = NewRect(canvas, "panel", {0, 0}, {800, 400});
  ExpectRect(RectTransform::Of(*panel).worldRect(), {560, 340}, {1360, 740});

  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 min, max;
  };
  const Case cases[] = {
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {570, 670}, {670, 720}},
      {"bottom-right, pivot at centre", {1, 0}, {1, 0}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {1310, 290}, {1410, 390}},
      {"stretched with a 20 margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {580, 360}, {1340, 720}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {560, 680}, {1360, 740}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rect = RectTransform::Of(*runtime().CreateObject(c.name, panel));
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.pivot = c.pivot;
    rect.sizeDelta = c.sizeDelta;
    rect.SetAnchoredPosition(c.anchored);
    ExpectRect(rect.worldRect(), c.min, c.max);
  }
}

TEST_F(UiLayoutTest, ScaleAndMovesOfTheTransformCarryTheRectangleAndItsChildren) {
  engine::SceneObject* canvas = NewCanvas();
  engine::SceneObject* panel = NewRect(canvas, "panel", {0, 0}, {200, 100});
  engine::SceneObject* child = NewRect(panel, "child", {50, 0}, {20, 20});
  ExpectRect(RectTransform::Of(*child).worldRect(), {1000, 530}, {1020, 550});

  // Scaling the panel by 2 about its pivot doubles the child's size and its offset.
  panel->transform().SetLocalScale({2, 2, 1});
  ExpectRect(RectTransform::Of(*panel).worldRect(), {760, 440}, {1160, 640});
  ExpectRect(RectTransform::Of(*child).worldRect(), {1040, 520}, {1080, 560});

  // Moving the Transform (as a tween does) moves the rectangle; the anchored position follows.
  panel->transform().SetLocalScale({1, 1, 1});
  panel->transform().SetLocalPosition({-300, 0, 0});
  EXPECT_EQ(RectTransform::Of(*panel).anchoredPosition(), Vec2(-300, 0));
  ExpectRect(RectTransform::Of(*child).worldRect(), {700, 530}, {720, 550});

  // Changing the anchors keeps the anchored position and moves the Transform.
  auto& rect = RectTransform::Of(*panel);
  rect.SetAnchors({1, 1}, {1, 1});
  ExpectRect(rect.worldRect(), {1520, 1030}, {1720, 1130});
  EXPECT_FLOAT_EQ(panel->transform().localPosition().x, 660.f);

  // A tween of the local position ends exactly where it was sent, layout or not.
  engine::Tween::MoveLocal(panel->transform(), {12.5f, -7.25f, 0}, 0.2f);
  StepSeconds(0.5f);
  EXPECT_EQ(panel->transform().localPosition(), engine::Vec3(12.5f, -7.25f, 0));
  EXPECT_EQ(rect.anchoredPosition(), Vec2(12.5f - 960.f, -7.25f - 540.f));
}

TEST_F(UiLayoutTest, TheDrawListFollowsSortOrderThenTheHierarchyAndSkipsInactiveObjects) {
  engine::SceneObject* top = NewCanvas(5);
  engine::SceneObject* bottom = NewCanvas(0);
  NewRect(bottom, "a", {0, 0}, {10, 10});
  engine::SceneObject* group = runtime().CreateObject("group", bottom);  // no rectangle: groups only
  engine::SceneObject* b = NewRect(group, "b", {0, 0}, {10, 10});
  NewRect(b, "c", {0, 0}, {10, 10});
  NewRect(top, "d", {0, 0}, {10, 10});
  engine::SceneObject* hidden = NewRect(bottom, "hidden", {0, 0}, {10, 10});
  hidden->SetActive(false);

  ui().Layout();
  std::vector<std::string> names;
  for (const engine::UiElement& e : ui().drawList()) names.push_back(e.object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"canvas", "a", "b", "c", "canvas", "d"}));
}

TEST_F(UiLayoutTest, ScreenPixelsMapOntoTheCanvasWithBarsOnTheLongSide) {
  struct Case {
    int width, height;
    Vec2 pixel, canvas;
  };
  const Case cases[] = {
      {1920, 1080, {0, 0}, {0, 1080}},          // top-left pixel is the canvas's top-left corner
      {1280, 720, {640, 360}, {960, 540}},      // same aspect: plain scale
      {1280, 720, {1280, 720}, {1920, 0}},
      {1000, 1000, {500, 218.75f}, {960, 1080}},  // square screen: bars above and below
      {2560, 1080, {320, 1080}, {0, 0}},          // wide screen: bars left and right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen screen{c.width, c.height};
    const Vec2 p = screen.ToCanvas(c.pixel);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3f);
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3f);
    const Vec2 back = screen.ToScreen(p);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-3f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-3f);
  }
}

// A canvas lays out across the whole screen, bars included, so what is anchored
// to an edge or a corner sits at the screen's own; a kept bottom strip holds nothing.
TEST_F(UiLayoutTest, CanvasesFillTheScreenAboveItsKeptStripAtEveryShape) {
  engine::SceneObject* canvas = NewCanvas();
  auto& full = RectTransform::Of(*runtime().CreateObject("full", canvas));
  full.SetAnchors({0, 0}, {1, 1});
  full.sizeDelta = {0, 0};
  auto& corner = RectTransform::Of(*runtime().CreateObject("corner", canvas));
  corner.SetAnchors({1, 1}, {1, 1});
  corner.pivot = {1, 1};
  corner.sizeDelta = {100, 100};
  struct Case {
    int width, height;
    float reserved;
    Rect area;  // in pixels, from the top left, y down
  };
  const Case cases[] = {
      {1920, 1080, 0.f, {{0, 0}, {1920, 1080}}},
      {2560, 1080, 0.f, {{0, 0}, {2560, 1080}}},  // 21:9
      {1440, 1080, 0.f, {{0, 0}, {1440, 1080}}},  // 4:3
      {540, 720, 0.f, {{0, 0}, {540, 720}}},      // a phone held upright
      {1920, 1080, 90.f, {{0, 0}, {1920, 1080 - 90 * 1080 / 1170.f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kept " + std::to_string(c.reserved));
    runtime().screen() = {c.width, c.height, c.reserved};
    const engine::Screen& screen = runtime().screen();
    const Rect laidOut = full.worldRect();
    const Vec2 topLeft = screen.ToScreen({laidOut.min.x, laidOut.max.y}), bottomRight = screen.ToScreen({laidOut.max.x, laidOut.min.y});
    ExpectRect({topLeft, bottomRight}, c.area.min, c.area.max);
    const Vec2 cornerPixel = screen.ToScreen(corner.worldRect().max);
    EXPECT_NEAR(cornerPixel.x, static_cast<float>(c.width), 1e-2f);
    EXPECT_NEAR(cornerPixel.y, 0.f, 1e-2f);
    EXPECT_TRUE(screen.Shows(laidOut.center()));
    const Rect strip = screen.reservedArea();
    EXPECT_NEAR(strip.max.y - strip.min.y, c.reserved, 1e-3f);
    EXPECT_NEAR(screen.ToScreen(strip.min).y, static_cast<float>(c.height), 1e-2f);  // along the bottom edge
    EXPECT_FALSE(screen.Shows(strip.center() + Vec2(0.f, -1.f)));
  }
}
