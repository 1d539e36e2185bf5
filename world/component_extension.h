// A float run from a start value to an end value over a duration, as a timed
// routine of a component (it stops with the component's object). The value
// callback gets the start value in the frame the tween starts, then one value
// a frame on scaled time, and the exact end value last; then the completion
// callback runs once. A duration of 0 or less ends at once on the end value.
// Without a value callback the tween still waits its duration and completes.
#pragma once

#include <functional>

#include "platform/engine/objects/component.h"
#include "world/easing.h"

struct ComponentExtension {
  using ValueCallback = std::function<void(float)>;
  using CompletionCallback = std::function<void()>;

  static engine::RoutineHandle Tween(engine::Component& owner, float start, float end, float duration,
                                     ValueCallback value);
  static engine::RoutineHandle Tween(engine::Component& owner, float start, float end, float duration,
                                     ValueCallback value, Easing::Type easing);
  static engine::RoutineHandle Tween(engine::Component& owner, float start, float end, float duration,
                                     ValueCallback value, CompletionCallback completed);
  static engine::RoutineHandle Tween(engine::Component& owner, float start, float end, float duration,
                                     ValueCallback value, CompletionCallback completed, Easing::Type easing);

 private:
  static engine::Routine TweenRoutine(const engine::Component& owner, float start, float end, float duration,
                                      ValueCallback value, CompletionCallback completed, Easing::Type easing);
};
