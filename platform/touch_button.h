// An on-screen button of the touch-input rig: held under a pointer, it holds
// the named virtual button of TouchInput ("Fire1"), so the game reads it like
// any other input.
#pragma once

#include <string>

#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/touch_input.h"

namespace engine {

class TouchButton : public Selectable {
 public:
  std::string button = engine::input_names::kFire1;

  void OnDeactivate() override;

 protected:
  void OnPointerDown(const Vec2& point) override;
  void OnPointerUp(const Vec2& point) override;

 private:
  bool holding_ = false;
};

}  // namespace engine
