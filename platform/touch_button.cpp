#include "platform/touch_button.h"

#include "platform/engine/objects/runtime.h"

namespace engine {

void TouchButton::OnPointerDown(const Vec2&) {
  runtime().system<TouchInput>().Press(button);
  holding_ = true;
}

void TouchButton::OnPointerUp(const Vec2&) {
  if (!holding_) return;
  runtime().system<TouchInput>().Release(button);
  holding_ = false;
}

// A button hidden while held lets go, so the virtual button is not stuck down.
void TouchButton::OnDeactivate() {
  if (holding_) runtime().system<TouchInput>().Release(button);
  holding_ = false;
  Selectable::OnDeactivate();
}

}  // namespace engine
