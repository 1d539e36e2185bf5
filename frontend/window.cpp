/*
 * Opens an SDL window with an OpenGL context, reports its size, switches full screen and shows
 * finished frames. Open builds the window in steps and hands it over only when each one that must
 * succeed has done so. A failure on the way returns null, and the destructor releases whatever had
 * been made by then.
 */
#include "frontend/window.h"

#include <SDL.h>
#include "frontend/gl_api.h"

#include "platform/engine/base/log.h"

namespace frontend {

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    engine::Log::Error(std::string("window: no display (") + SDL_GetError() + ")");
    return nullptr;
  }
  // Made only after SDL's video init succeeded, so the quit in the destructor always has an init
  // to match.
  std::unique_ptr<Window> w(new Window);
#ifdef __EMSCRIPTEN__
  // WebGL2.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads the GL attributes when it creates the window and context, so they must all be set
  // before that.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    engine::Log::Error(std::string("window: cannot open (") + SDL_GetError() + ")");
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    engine::Log::Error(std::string("window: no OpenGL context of the version the renderer needs (") + SDL_GetError() + ")");
    return nullptr;
  }
  // The swap interval applies to the current context, which SDL_GL_CreateContext has just set;
  // glGetString below needs it too.
  if (options.uncapped)
    SDL_GL_SetSwapInterval(0);
  else if (SDL_GL_SetSwapInterval(1) != 0)
    engine::Log::Info("window: no vsync; frames are paced by the clock");
  w->fullscreen_ = options.fullscreen;
  engine::Log::Info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return w;
}

Window::~Window() {
  // The context goes before its window, and both before the video subsystem they depend on.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The two sizes differ on a high-DPI display: at a scale of 2, 1280x720 points are 2560x1440
// pixels.
CanvasView Window::view() const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  return {{static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)}};
}

void Window::SetFullscreen(bool on) {
  // The flag changes only when SDL reports success, so a toggle based on fullscreen() starts from
  // the last mode that took effect.
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    engine::Log::Warning(std::string("window: cannot change full screen (") + SDL_GetError() + ")");
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

}  // namespace frontend
