/*
 * Buffers each axis in two slots: feeding writes `next`, reading sees `value`, and OnInput moves
 * one to the other as it latches the buttons.
 */
#include "platform/touch_input.h"

namespace engine {

float TouchInput::GetAxis(std::string_view name) const {
  const auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second.value;
}

TouchInput::Axis& TouchInput::AxisNamed(std::string_view name) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), Axis{}).first;
  return it->second;
}

void TouchInput::SetAxis(std::string_view name, float value) { AxisNamed(name).next = value; }

void TouchInput::AddAxis(std::string_view name, float delta) { AxisNamed(name).next += delta; }

void TouchInput::OnInput() {
  for (auto& [name, axis] : axes_) {
    // Feeding 2 and then 3 with AddAxis reads as 5 for one frame, then 0.
    axis.value = axis.next;
    axis.next = 0.f;
  }
  buttons_.Latch();
}

}  // namespace engine
