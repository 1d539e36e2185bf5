// Turns SDL's events into calls on the input router: the left mouse button and
// each finger as pointers (the mouse events SDL makes up from touches are
// skipped, the touches arrive themselves), the other buttons, the wheel, and
// the keys engine::Input knows. Tells the window when to close or to switch
// full screen (F11).
//
// Gamepads, through SDL's game-controller interface (opened as they are
// plugged in): the right stick looks (FeedHeld, each frame, past a dead zone
// and along a squared response curve), the left trigger zooms in and the left
// shoulder out by a step, the right trigger holds the fire button (a shot on
// its release), A confirms and B goes back (Return and Escape), the d-pad moves
// the focus (the arrow keys).
#pragma once

#include <cstdint>
#include <map>

#include "frontend/input_router.h"

union SDL_Event;

namespace frontend {

enum class WindowRequest { None, Close, ToggleFullscreen };

// Look-axis units per second of the right stick fully over: a screen height a
// second, whatever the zoom.
inline constexpr float kStickLookPerSecond = 108.f;
inline constexpr float kStickDeadZone = 0.15f;
// A trigger counts as pulled past this share of its travel.
inline constexpr float kTriggerPulled = 0.5f;

// The look of a stick's axis in -1..1: 0 inside the dead zone, then rising
// with the square of the travel beyond it, to 1 at the end.
float StickResponse(float axis);

class SdlEvents {
 public:
  SdlEvents();
  ~SdlEvents();
  SdlEvents(const SdlEvents&) = delete;
  SdlEvents& operator=(const SdlEvents&) = delete;

  WindowRequest Handle(const SDL_Event& event, InputRouter& router);
  // Feeds what held gamepad controls do over a frame of `seconds`.
  void FeedHeld(InputRouter& router, float seconds);

 private:
  int PointerOf(int64_t finger);
  void Controller(const SDL_Event& event, InputRouter& router);
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id (from 1; the mouse is 0)
  std::map<int32_t, void*> controllers_;  // joystick instance id -> open SDL_GameController
  float stickX_ = 0.f, stickY_ = 0.f;  // the right stick, -1..1, y up
  bool leftTrigger_ = false, rightTrigger_ = false;
  bool controllerSystem_ = false;
};

}  // namespace frontend
