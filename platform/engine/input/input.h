// Keyboard keys, pointer buttons and the pointer position, for the debug
// components and anything the player points at. Fed by the window (which maps
// its key codes and mouse or touch events onto these) or by a script in tests
// and the autopilot; reached with runtime.system<Input>().
//
// Same model as the touch-input layer: what is fed now takes effect in the
// input phase of the next frame. GetKeyDown / GetKeyUp (and the pointer's
// Down / Up) hold for exactly the frame in which the change took effect, GetKey
// while held (see ButtonLatch). The pointer position is in screen pixels with
// the origin at the bottom-left corner, x to the right and y up, and keeps its
// last fed value.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/input/button_latch.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Left, Right, Up, Down,
};

enum class PointerButton { Primary, Secondary, Middle };

class Input : public System {
 public:
  explicit Input(Runtime&) {}

  // Reading, during a frame.
  bool GetKey(Key key) const { return keys_.held(key); }
  bool GetKeyDown(Key key) const { return keys_.wentDown(key); }
  bool GetKeyUp(Key key) const { return keys_.wentUp(key); }
  bool GetPointerButton(PointerButton button) const { return pointer_.held(button); }
  bool GetPointerButtonDown(PointerButton button) const { return pointer_.wentDown(button); }
  bool GetPointerButtonUp(PointerButton button) const { return pointer_.wentUp(button); }
  Vec2 pointerPosition() const { return pointerPosition_; }

  // Feeding, for the next frame.
  void PressKey(Key key) { keys_.Press(key); }
  void ReleaseKey(Key key) { keys_.Release(key); }
  void PressPointer(PointerButton button) { pointer_.Press(button); }
  void ReleasePointer(PointerButton button) { pointer_.Release(button); }
  void MovePointer(Vec2 screenPosition) { nextPointerPosition_ = screenPosition; }

  void OnInput() override {
    keys_.Latch();
    pointer_.Latch();
    pointerPosition_ = nextPointerPosition_;
  }

 private:
  ButtonLatch<Key> keys_;
  ButtonLatch<PointerButton> pointer_;
  Vec2 pointerPosition_{0.f};
  Vec2 nextPointerPosition_{0.f};
};

}  // namespace engine
