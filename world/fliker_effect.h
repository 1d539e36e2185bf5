// Makes its object blink faster and faster, then vanish: after a start delay
// its renderers (and its children's) blink from 15 to 35 radians a second over
// 2 s of scaled time, then they are hidden and the object deactivated.
#pragma once

#include "platform/engine/objects/component.h"

class FlikerEffect : public engine::Component {
 public:
  static constexpr float kStartDelay = 4.f;

  // Starts one run after the start delay. Also the operation "StartFlicker".
  void StartFlicker();

 protected:
  void OnCreate() override;

 private:
  engine::Routine Flicker(float startDelay);
};
