#include "frontend/window_app.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "frontend/audio_output.h"
#include "frontend/input_router.h"
#include "frontend/scene_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_events.h"
#include "frontend/ui_renderer.h"
#include "frontend/window.h"
#include "platform/engine/base/log.h"

namespace frontend {
namespace {
using Clock = std::chrono::steady_clock;

void ApplyView(engine::Runtime& runtime, InputRouter& router, const CanvasView& view) {
  router.SetView(view);
  runtime.screen() = view.screen();
}
}  // namespace

bool DisplayAvailable() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const bool any = SDL_GetNumVideoDisplays() > 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return any;
}

int RunWindow(engine::Runtime& runtime, const WindowOptions& options, const std::function<bool()>& finished,
              engine::FrameStats* stats) {
  std::unique_ptr<Window> window = Window::Open(options);
  if (!window) return 1;
  int result = 0;
  {
    SceneRenderer scene(options.graphics);
    UiRenderer ui;
    if (!scene.ready() || !ui.ready()) {
      engine::Log::Error("window: the renderer could not start");
      result = 1;
    } else {
      AudioOutput audio(runtime);
      InputRouter router(runtime);
      SdlEvents events;
      ScreenshotQueue screenshots(options.screenshots);
      ApplyView(runtime, router, window->view());

      Clock::time_point last = Clock::now();
      bool first = true;
      bool open = true;
      while (open) {
        const Clock::time_point frameStart = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
          if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyView(runtime, router, window->view());
          switch (events.Handle(e, router)) {
            case WindowRequest::Close:
              open = false;
              break;
            case WindowRequest::ToggleFullscreen:
              window->SetFullscreen(!window->fullscreen());
              ApplyView(runtime, router, window->view());
              break;
            case WindowRequest::None:
              break;
          }
        }
        if (!open) break;

        const int rate = runtime.time().targetFrameRate > 0 ? runtime.time().targetFrameRate : 60;
        const float delta = first ? 1.f / static_cast<float>(rate) : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        first = false;
        runtime.Step(delta);
        audio.Feed();

        const CanvasView view = window->view();
        ApplyView(runtime, router, view);
        const int width = static_cast<int>(view.drawableSize.x), height = static_cast<int>(view.drawableSize.y);
        scene.Render(runtime, width, height);
        ui.Render(runtime, view);
        scene.RenderOverUi(runtime, width, height);
        const double gameSeconds = runtime.time().time;
        const auto due = screenshots.TakeDue(gameSeconds);
        if (!due.empty()) {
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
        window->Present();

        const bool done =
            (finished && finished()) || (options.maxSeconds && runtime.time().unscaledTime >= *options.maxSeconds);
        if (!done && !options.uncapped) {
          // The cap: no frame shorter than the target frame rate allows, vsync or not.
          const auto frameLength = std::chrono::duration<double>(1.0 / rate);
          std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(frameLength));
        }
        if (stats)
          stats->AddFrame(std::chrono::duration<double>(Clock::now() - frameStart).count(), scene.drawCalls() + ui.drawCalls());
        if (done) break;
      }
      for (const engine::ScreenshotRequest& shot : screenshots.pending())
        engine::Log::Warning("screenshot: the window closed before " + shot.file + " was due");
    }
  }
  return result;
}

}  // namespace frontend
