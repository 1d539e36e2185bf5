// Routes the window's pointer, touch, wheel and key input into the engine:
//   - a press on a widget goes to the UI system's pointer routing, and that
//     pointer's drags and release follow it there;
//   - a press elsewhere on the view is a look drag: its motion feeds the touch
//     layer's "Mouse X" / "Mouse Y" axes, engine::kLookPerScreenHeight per
//     screen height (right and up positive), so a drag of the same share of
//     the screen turns the same on any window size;
//   - the wheel moves the slider under the pointer, else the slider marked as
//     the wheel target, by a twentieth of its range per notch (at least one
//     step of a whole-number slider);
//   - keys reach engine::Input; the fire key (F unless rebound in the
//     preferences, see player_options.h) is also the "Fire1" button, the zoom
//     keys (E and Q) zoom in and out by a step of the zoom slider;
//   - a gamepad's look, zoom steps and trigger arrive through Look, ZoomStep
//     and Fire;
//   - while the local ad service shows a full-screen card, presses go to the
//     card alone: its close button closes it, the rest of the card takes them.
// Every pointer (the mouse is pointer 0, each touch its own id) also drives
// the primary pointer button and position of engine::Input. All of it goes
// through the input feed, so a recording sees what the game read.
// Positions are window points (top-left origin, y down), see CanvasView.
#pragma once

#include <map>
#include <string>

#include "frontend/canvas_view.h"
#include "platform/engine/input/input.h"
#include "platform/engine/objects/runtime.h"
#include "platform/player_options.h"

namespace frontend {

// A zoom step of the keys and the gamepad: a fifth of the slider's range.
inline constexpr float kZoomStepNotches = 4.f;

class InputRouter {
 public:
  explicit InputRouter(engine::Runtime& runtime) : runtime_(runtime) {}

  void SetView(const CanvasView& view) { view_ = view; }
  const CanvasView& view() const { return view_; }

  void PointerDown(const engine::Vec2& windowPoint, int pointer = 0);
  void PointerMove(const engine::Vec2& windowPoint, int pointer = 0);
  void PointerUp(const engine::Vec2& windowPoint, int pointer = 0);
  // The mouse's other buttons, which only engine::Input sees.
  void OtherButton(engine::PointerButton button, bool down);
  // Notches away from the user are positive.
  void Wheel(float notches, const engine::Vec2& windowPoint);
  void KeyDown(engine::Key key);
  void KeyUp(engine::Key key);
  // A gamepad's look this frame, in look-axis units (right and up positive).
  void Look(const engine::Vec2& amount);
  // Moves the wheel-target slider by `notches`, as the wheel would away from any slider.
  void ZoomStep(float notches);
  // The fire button, as the gamepad's trigger holds it.
  void Fire(bool down);

 private:
  enum class Role { Widget, Look, Card };
  struct Held {
    Role role;
    engine::Vec2 lastCanvas;
  };
  void FeedPointer(const engine::Vec2& windowPoint);
  // The player's keys now; a stored name that names no key is warned of once.
  engine::KeyBindings Bindings();

  engine::Runtime& runtime_;
  CanvasView view_;
  std::map<int, Held> held_;
  std::string lastBindingProblem_;
};

}  // namespace frontend
