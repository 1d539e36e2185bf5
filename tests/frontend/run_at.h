// A component that runs an action once, in the first frame at or after a game time.
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

class RunAt : public engine::Component {
 public:
  double at = 0.0;
  std::function<void()> action;
  void OnFrame() override {
    if (action && runtime().time().time >= at) std::exchange(action, nullptr)();
  }
};
