// The window draws the UI and routes presses between steps, after a step that
// destroyed widgets and loaded a scene: what it shows and hits is the UI left
// after the step (run under the address sanitizer, a read of freed memory fails).
#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "frontend/input_router.h"
#include "frontend/screenshot.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"
#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "tests/frontend/picture.h"
#include "tests/support/ui_fixture.h"

using engine::Color;
using engine::Vec2;

namespace {
const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Runs `action` in its first frame.
class RunOnce : public engine::Component {
 public:
  std::function<void()> action;
  void OnFrame() override {
    // The exchange empties the member before the call, so later frames find nothing to run.
    if (action) std::exchange(action, nullptr)();
  }
};

// The window point (top-left origin, y down) over a canvas point.
Vec2 WindowPointOf(const frontend::CanvasView& view, Vec2 canvas) {
  const Vec2 pixel = view.CanvasToDrawable(canvas);
  // Flips y, then scales from drawable pixels to window units, which differ on high-density
  // displays. With a 2560x1440 drawable in a 1280x720 window, pixel (1280, 360) flips to (1280,
  // 1080) and becomes the point (640, 540).
  return Vec2(pixel.x, view.drawableSize.y - pixel.y) * view.windowSize / view.drawableSize;
}
}  // namespace

class UiAfterStepTest : public UiTest {
 protected:
  static constexpr Color kOldButton{0.9f, 0.1f, 0.1f, 1.f}, kNewButton{0.1f, 0.8f, 0.2f, 1.f};
  // Areas are in canvas units from the bottom left. The old and new buttons both fill this one, so
  // the colour and the click count tell which of them is there.
  const engine::Rect kButtonArea{{760.f, 440.f}, {1160.f, 640.f}};
  const engine::Rect kLabelArea{{360.f, 800.f}, {1560.f, 960.f}};
  const engine::Rect kKeptLabelArea{{360.f, 100.f}, {1560.f, 260.f}};

  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  engine::SceneObject* WhiteLabel(engine::SceneObject* canvas, const engine::Rect& area, const std::string& text) {
    // NewRect takes an offset from the canvas centre, (960, 540): the centre of kLabelArea, (960,
    // 880), becomes (0, 340).
    engine::SceneObject* o = NewRect(canvas, text, area.center() - Vec2(960.f, 540.f), area.size());
    auto* label = o->AddComponent<engine::Label>();
    label->text = text;
    label->color = {1.f, 1.f, 1.f, 1.f};
    label->fontSize = 60.f;
    return o;
  }
  engine::Button* Button(engine::SceneObject* canvas, const Color& color) {
    auto* button = NewWidget<engine::Button>(canvas, "button", kButtonArea.center() - Vec2(960.f, 540.f), kButtonArea.size());
    button->GetComponent<engine::Image>()->color = color;
    return button;
  }
};

TEST_F(UiAfterStepTest, AStepThatDestroysALabelAndLoadsASceneLeavesTheNewUiToDrawAndPress) {
  frontend::WindowOptions options;
  // Opened before the renderer is made, since OpenGL work needs the window's context, and declared
  // first so that it outlives the renderer.
  auto window = frontend::Window::Open(options);
  ASSERT_TRUE(window);
  frontend::UiRenderer renderer;
  ASSERT_TRUE(renderer.ready());
  const frontend::CanvasView view = window->view();
  // The runtime, the renderer and the router all work from this one view, so a canvas point means
  // the same place to each.
  runtime().screen() = view.screen();
  frontend::InputRouter router(runtime());
  router.SetView(view);

  int newClicks = 0;
  // Only the new scene's button gets a listener, so newClicks counts presses that reach it and a
  // hit on the old button would leave it at zero.
  runtime().scenes().Register({1, "Next", [&](engine::Runtime&) {
                                 Button(NewCanvas(), kNewButton)->onClick.AddListener([&] { ++newClicks; });
                               }});
  runtime().Build([&] {
    Button(NewCanvas(), kOldButton);
    // Labels on a canvas kept across loads, with texts too long to sit inside the string itself.
    engine::SceneObject* overlay = NewCanvas(1);
    // Keeping the canvas through the load means that the caption can vanish only through Destroy,
    // not through the scene change.
    runtime().KeepAcrossLoads(overlay);
    WhiteLabel(overlay, kKeptLabelArea, "A LABEL KEPT THROUGH THE STEP");
    engine::SceneObject* caption = WhiteLabel(overlay, kLabelArea, "A LABEL DESTROYED DURING THE STEP");
    overlay->AddComponent<RunOnce>()->action = [this, caption] {
      runtime().Destroy(caption);
      runtime().scenes().LoadScene("Next");
    };
  });

  // This single step runs the action, and no other step follows before the drawing and the press,
  // so both must work with the UI exactly as the step left it.
  StepFrames(1);
  // On a black background, white pixels in the label areas can come only from label text.
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.Render(runtime(), view);
  const auto shot = kArtefacts / "after_step.png";
  // The buffers have not been swapped, so the picture just drawn is read from the window's back
  // buffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  ASSERT_TRUE(frontend::WriteFramebufferPng(shot, static_cast<int>(view.drawableSize.x), static_cast<int>(view.drawableSize.y)));
  router.PointerDown(WindowPointOf(view, kButtonArea.center()));
  router.PointerUp(WindowPointOf(view, kButtonArea.center()));

  const Picture picture = Picture::Load(shot);
  ASSERT_EQ(picture.width, 1280);
  EXPECT_LT(Distance(picture.AtFromBottom(CanvasPixel(kButtonArea.center())), kNewButton), 0.03f) << "the new scene's button";
  EXPECT_EQ(WhitePixels(picture, kLabelArea), 0) << "the destroyed label is gone";
  EXPECT_GT(WhitePixels(picture, kKeptLabelArea), 400) << "the kept one stays";
  EXPECT_EQ(newClicks, 1);
}
