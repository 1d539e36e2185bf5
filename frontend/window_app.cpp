#include "frontend/window_app.h"

#include <SDL.h>
#include "frontend/gl_api.h"

#include <chrono>
#include <filesystem>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "frontend/audio_output.h"
#include "frontend/input_router.h"
#include "frontend/render_scale.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_events.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"
#include "platform/engine/base/log.h"
#include "platform/input_feed.h"
#include "platform/player_options.h"

namespace frontend {
namespace {
using Clock = std::chrono::steady_clock;

// The browser's 3D view draws no more pixels than a 1280x720 one, whatever the
// screen's pixel ratio; the desktop window's draws all of its own.
#ifdef __EMSCRIPTEN__
constexpr double kMostViewPixels = 1280.0 * 720.0;
#else
constexpr double kMostViewPixels = 0.0;
#endif

// The screen size reaches the game through the input feed, so a recording
// keeps it; a replay brings its own.
void ApplyView(engine::Runtime& runtime, InputRouter& router, const CanvasView& view, bool replaying) {
  router.SetView(view);
  const engine::Screen screen = view.screen();
  if (replaying || (screen.width == runtime.screen().width && screen.height == runtime.screen().height)) return;
  runtime.system<engine::InputFeed>().Feed({engine::InputEvent::Kind::ScreenSize,
                                            {static_cast<float>(screen.width), static_cast<float>(screen.height)},
                                            0.f, 0, {}});
}

bool PlayerInput(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_FINGERUP:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
      return true;
    default:
      return false;
  }
}
}  // namespace

bool DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool any = SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

namespace {
// One open window and everything drawn in it; Frame() runs one frame.
class WindowRun {
 public:
  WindowRun(engine::Runtime& runtime, const WindowOptions& options, std::function<bool()> finished,
            engine::FrameStats* stats, std::unique_ptr<Window> window)
      : runtime_(runtime),
        options_(options),
        finished_(std::move(finished)),
        stats_(stats),
        window_(std::move(window)),
        scene_(options.graphics, options.shadows, options.floor),
        audio_(runtime),
        router_(runtime),
        screenshots_(options.screenshots) {
    ApplyView(runtime_, router_, window_->view(), options.replaying);
  }
  ~WindowRun() {
    for (const engine::ScreenshotRequest& shot : screenshots_.pending())
      engine::Log::Warning("screenshot: the window closed before " + shot.file + " was due");
  }

  bool ready() const { return scene_.ready() && ui_.ready(); }
  bool firstFrame() const { return first_; }
  // The next frame steps by one frame's length, whatever time passed since the last.
  void RestartClock() { first_ = true; }
  Clock::time_point lastFrameStart() const { return last_; }
  int frameRate() const { return runtime_.time().targetFrameRate > 0 ? runtime_.time().targetFrameRate : 60; }

  // Handles the events, steps the runtime by the time since the last frame and
  // draws; false when the window is to close. The wait for the frame cap is the
  // caller's, who adds it to the frame's time through AddFrameStats.
  bool Frame(Clock::time_point frameStart) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyView(runtime_, router_, window_->view(), options_.replaying);
      if (options_.replaying && PlayerInput(e)) continue;
      switch (events_.Handle(e, router_)) {
        case WindowRequest::Close:
          closed_ = true;
          return false;
        case WindowRequest::ToggleFullscreen:
          window_->SetFullscreen(!window_->fullscreen());
          ApplyView(runtime_, router_, window_->view(), options_.replaying);
          break;
        case WindowRequest::None:
          break;
      }
    }

    float delta = first_ ? 1.f / static_cast<float>(frameRate()) : std::chrono::duration<float>(frameStart - last_).count();
    last_ = frameStart;
    first_ = false;
    if (!options_.replaying) events_.FeedHeld(router_, delta);
    if (options_.beforeStep) delta = options_.beforeStep(delta);
    runtime_.Step(delta);
    audio_.Feed();

    CanvasView view = window_->view();
    view.reservedBottom = runtime_.screen().reservedBottom;
    ApplyView(runtime_, router_, view, options_.replaying);
    const int width = static_cast<int>(view.drawableSize.x), height = static_cast<int>(view.drawableSize.y);
    const engine::GraphicsQuality quality = ChooseScale(width, height);
    if (!options_.floor) ui_.Prepare(runtime_, view);
    // While the scope's lens covers the rest of the window, only its square of the 3D view is drawn.
    scene_.SetClip(options_.floor ? std::nullopt : ui_.opaqueLensSquare());
    scene_.Render(runtime_, width, height);
    if (!options_.floor) {
      ui_.Draw(view);
      scene_.RenderOverUi(runtime_, width, height);
    }
    if (quality == engine::GraphicsQuality::Auto) {
      // The drawing's own time, without the wait for the display.
      glFinish();
      const Clock::time_point drawn = Clock::now();
      renderScale_.AddFrame(std::chrono::duration<double>(drawn - frameStart).count(),
                            std::chrono::duration<double>(drawn.time_since_epoch()).count());
    }
    TakeDueScreenshots(width, height);
    window_->Present();

    return !((finished_ && finished_()) || (options_.maxSeconds && runtime_.time().unscaledTime >= *options_.maxSeconds));
  }

  void AddFrameStats(Clock::time_point frameStart) {
    if (stats_ && !closed_)
      stats_->AddFrame(std::chrono::duration<double>(Clock::now() - frameStart).count(), scene_.drawCalls() + ui_.drawCalls(),
                       scene_.scale(), scene_.triangles());
  }

 private:
  // The graphics the player chose (else the deployment's) applied to the scene renderer, and the 3D
  // view's scale for this frame; returns the graphics.
  engine::GraphicsQuality ChooseScale(int width, int height) {
    const engine::GraphicsQuality quality =
        options_.floor ? options_.graphics
                       : engine::PlayerOptions::Read(runtime_.preferences()).graphics.value_or(options_.graphics);
    if (quality != quality_) {
      quality_ = quality;
      scene_.SetQuality(quality);
    }
    const float highest = kMostViewPixels > 0.0 ? ScaleCappedAt(width, height, kMostViewPixels) : 1.f;
    renderScale_.SetHighest(highest);
    scene_.SetScale(quality == engine::GraphicsQuality::Auto ? renderScale_.scale() : highest);
    return quality;
  }

  void TakeDueScreenshots(int width, int height) {
    const auto due = screenshots_.TakeDue(runtime_);
    if (due.empty()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Shots due in one frame show the same picture: it is encoded once and copied,
    // so that a run of close shots does not stretch the frame it lands in.
    WriteFramebufferPng(due.front().file, width, height);
    for (size_t i = 1; i < due.size(); ++i) {
      std::error_code error;
      std::filesystem::copy_file(due.front().file, due[i].file, std::filesystem::copy_options::overwrite_existing, error);
      if (error) engine::Log::Warning("screenshot: cannot copy to " + due[i].file + ": " + error.message());
    }
  }

  engine::Runtime& runtime_;
  WindowOptions options_;
  std::function<bool()> finished_;
  engine::FrameStats* stats_;
  std::unique_ptr<Window> window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  AudioOutput audio_;
  InputRouter router_;
  SdlEvents events_;
  ScreenshotQueue screenshots_;
  Clock::time_point last_ = Clock::now();
  bool first_ = true;
  bool closed_ = false;  // a frame cut short by the close is not counted
  engine::GraphicsQuality quality_ = options_.graphics;  // the one the scene renderer draws
  RenderScale renderScale_;
};

#ifdef __EMSCRIPTEN__
// The browser asks at its display's rate; frames come no faster than the
// target frame rate, as on the desktop (a 120 Hz screen draws every other time).
void BrowserFrame(void* run) {
  auto* window = static_cast<WindowRun*>(run);
  const Clock::time_point frameStart = Clock::now();
  // Some slack, so that a 60 Hz display's slightly early calls are not skipped.
  const auto frameLength = std::chrono::duration<double>(0.9 / window->frameRate());
  if (!window->firstFrame() && frameStart - window->lastFrameStart() < frameLength) return;
  // While the page is hidden or asks for the phone to be turned (web/page.js), nothing is drawn or
  // stepped; the game goes on from where it stood.
  if (EM_ASM_INT({ return Module.sniperDrawingPaused ? 1 : 0; })) {
    window->RestartClock();
    return;
  }
  const bool open = window->Frame(frameStart);
  window->AddFrameStats(frameStart);
  if (!open) {
    emscripten_cancel_main_loop();
    delete window;
  }
}
#endif
}  // namespace

int RunWindow(engine::Runtime& runtime, const WindowOptions& options, const std::function<bool()>& finished,
              engine::FrameStats* stats) {
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) return 1;
  auto run = std::make_unique<WindowRun>(runtime, options, finished, stats, std::move(window));
  if (!run->ready()) {
    engine::Log::Error("window: the renderer could not start");
    return 1;
  }
#ifdef __EMSCRIPTEN__
  // The browser draws a frame when it asks for one; this call does not return,
  // and what the caller holds on its stack stays in place for the frames.
  emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, true);
#else
  bool open = true;
  while (open) {
    const Clock::time_point frameStart = Clock::now();
    open = run->Frame(frameStart);
    if (open && !options.uncapped) {
      // The cap: no frame shorter than the target frame rate allows, vsync or not.
      const auto frameLength = std::chrono::duration<double>(1.0 / run->frameRate());
      std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(frameLength));
    }
    run->AddFrameStats(frameStart);
  }
#endif
  return 0;
}

}  // namespace frontend
