// The touch-input layer: named virtual axes ("Mouse X", "Mouse Y": look motion
// this frame) and virtual buttons ("Fire1"), fed by the window (drags, the
// on-screen fire button, the mouse) or by a script in tests and the autopilot.
// Reached with runtime.system<TouchInput>().
//
// Feeding and reading follow the frame: what is fed now takes effect in the
// input phase of the next frame (the first phase of a frame) and is read
// during that frame. An axis value lasts that one frame, then reads 0 until fed
// again. Buttons follow ButtonLatch: GetButtonDown / GetButtonUp hold for
// exactly the frame in which the button went down / up, GetButton while it is
// held. Names nobody has fed read as 0 and not pressed.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/input/button_latch.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

// The look axes' unit: a drag across the whole height of the screen feeds this
// much, on any window size and shape.
inline constexpr float kLookPerScreenHeight = 108.f;

class TouchInput : public System {
 public:
  explicit TouchInput(Runtime&) {}

  // Reading, during a frame.
  float GetAxis(std::string_view name) const;
  bool GetButton(std::string_view name) const { return buttons_.held(name); }
  bool GetButtonDown(std::string_view name) const { return buttons_.wentDown(name); }
  bool GetButtonUp(std::string_view name) const { return buttons_.wentUp(name); }

  // Feeding, for the next frame.
  // The axis's value for the next frame, replacing what was fed for it so far.
  void SetAxis(std::string_view name, float value);
  // Adds to the next frame's value (motion events arriving between two frames).
  void AddAxis(std::string_view name, float delta);
  void Press(std::string_view name) { buttons_.Press(name); }
  void Release(std::string_view name) { buttons_.Release(name); }

  void OnInput() override;

 private:
  struct Axis {
    float value = 0.f;
    float next = 0.f;
  };
  Axis& AxisNamed(std::string_view name);

  std::map<std::string, Axis, std::less<>> axes_;
  ButtonLatch<std::string> buttons_;
};

}  // namespace engine
