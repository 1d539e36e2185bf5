// The desktop window with its OpenGL 3.3 core context (through libepoxy),
// vsync on where the driver allows it, unless the options ask for no cap. Owns SDL's video subsystem for its life.
#pragma once

#include <memory>
#include <string>

#include "frontend/canvas_view.h"
#include "frontend/window_options.h"

struct SDL_Window;

namespace frontend {

class Window {
 public:
  // Empty, with the reason in the log, when no window or context can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Window points and drawable pixels, now.
  CanvasView view() const;
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  void Present();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
};

}  // namespace frontend
