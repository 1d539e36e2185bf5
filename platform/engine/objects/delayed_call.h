// Delayed calls: a component's named operation called after a delay in scaled
// seconds, resumed by the runtime after the frame's OnFrame calls. Calls of a
// destroyed component are dropped; cancelled calls never run.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/objects/handle.h"

namespace engine {

class Component;
struct Time;

class DelayedCalls {
 public:
  // Room for the calls a level keeps pending, so that scheduling does not grow the list in play.
  explicit DelayedCalls(const Time& time) : time_(time) { calls_.reserve(64); }
  // `operation` is an interned name (it lives as long as the program).
  void Schedule(Component& owner, std::string_view operation, float scaledSeconds);
  void Cancel(const Component& owner);
  void Cancel(const Component& owner, std::string_view operation);
  bool Pending(const Component& owner) const;
  bool Pending(const Component& owner, std::string_view operation) const;
  // Runs the calls that are due, in the order they were scheduled.
  void Tick();

 private:
  struct Call {
    Ref<Component> owner;
    const Component* ownerRaw;
    std::string_view operation;
    double due;
    bool gone;  // ran or cancelled
  };
  const Time& time_;
  std::vector<Call> calls_;
};

}  // namespace engine
