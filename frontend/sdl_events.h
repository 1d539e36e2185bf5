// Turns SDL's events into calls on the input router: the left mouse button and
// each finger as pointers (the mouse events SDL makes up from touches are
// skipped, the touches arrive themselves), the other buttons, the wheel, and
// the keys engine::Input knows. Tells the window when to close or to switch
// full screen (F11).
#pragma once

#include <cstdint>
#include <map>

#include "frontend/input_router.h"

union SDL_Event;

namespace frontend {

enum class WindowRequest { None, Close, ToggleFullscreen };

class SdlEvents {
 public:
  WindowRequest Handle(const SDL_Event& event, InputRouter& router);

 private:
  int PointerOf(int64_t finger);
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id (from 1; the mouse is 0)
};

}  // namespace frontend
