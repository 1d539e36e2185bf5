// Routes the window's pointer, touch, wheel and key input into the engine:
//   - a press on a widget goes to the UI system's pointer routing, and that
//     pointer's drags and release follow it there;
//   - a press elsewhere on the view is a look drag: its motion feeds the touch
//     layer's "Mouse X" / "Mouse Y" axes, kLookPerCanvasUnit per canvas unit
//     (right and up positive), so the same drag turns the same on any window size;
//   - the wheel moves the slider under the pointer, else the slider marked as
//     the wheel target, by a twentieth of its range per notch (at least one
//     step of a whole-number slider);
//   - keys reach engine::Input; F is also the "Fire1" button;
//   - while the local ad service shows a full-screen card, presses go to the
//     card alone: its close button closes it, the rest of the card takes them.
// Every pointer (the mouse is pointer 0, each touch its own id) also drives
// the primary pointer button and position of engine::Input. All of it goes
// through the input feed, so a recording sees what the game read.
// Positions are window points (top-left origin, y down), see CanvasView.
#pragma once

#include <map>

#include "frontend/canvas_view.h"
#include "platform/engine/input/input.h"
#include "platform/engine/objects/runtime.h"

namespace frontend {

inline constexpr float kLookPerCanvasUnit = 0.1f;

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

 private:
  enum class Role { Widget, Look, Card };
  struct Held {
    Role role;
    engine::Vec2 lastCanvas;
  };
  void FeedPointer(const engine::Vec2& windowPoint);

  engine::Runtime& runtime_;
  CanvasView view_;
  std::map<int, Held> held_;
};

}  // namespace frontend
