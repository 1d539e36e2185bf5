// Debug probe of the two clocks: logs "Update" every frame and "Fixed Update"
// every physics step, moves its object forward at `speed`; Space stops game
// time and L starts it again.
#pragma once

#include "platform/engine/objects/component.h"

class TimeScaleTesting : public engine::Component {
 public:
  float speed = 2.f;

 protected:
  void OnFrame() override;
  void OnPhysicsStep() override;
};
