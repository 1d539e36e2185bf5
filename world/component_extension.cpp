/*
 * Funnels the shorter overloads into the full one, which starts a single coroutine on the owner.
 * The coroutine takes its callbacks by value because it lives on after the call that started it.
 */
#include "world/component_extension.h"

#include <utility>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/runtime.h"

engine::RoutineHandle ComponentExtension::Tween(engine::Component& owner, float start, float end, float duration,
                                                ValueCallback value) {
  return Tween(owner, start, end, duration, std::move(value), nullptr, Easing::Type::Linear);
}

engine::RoutineHandle ComponentExtension::Tween(engine::Component& owner, float start, float end, float duration,
                                                ValueCallback value, Easing::Type easing) {
  return Tween(owner, start, end, duration, std::move(value), nullptr, easing);
}

engine::RoutineHandle ComponentExtension::Tween(engine::Component& owner, float start, float end, float duration,
                                                ValueCallback value, CompletionCallback completed) {
  return Tween(owner, start, end, duration, std::move(value), std::move(completed), Easing::Type::Linear);
}

engine::RoutineHandle ComponentExtension::Tween(engine::Component& owner, float start, float end, float duration,
                                                ValueCallback value, CompletionCallback completed,
                                                Easing::Type easing) {
  return owner.StartRoutine(TweenRoutine(owner, start, end, duration, std::move(value), std::move(completed), easing));
}

engine::Routine ComponentExtension::TweenRoutine(const engine::Component& owner, float start, float end,
                                                 float duration, ValueCallback value, CompletionCallback completed,
                                                 Easing::Type easing) {
  // A type missing from the table, Linear included, leaves the curve null, and k is then used
  // unshaped.
  const auto entry = Easing::interpolation.find(easing);
  const Easing::Curve curve = entry == Easing::interpolation.end() ? nullptr : entry->second;
  // A duration of 0 or less has no steps: the factor elapsed / duration would not be a number.
  if (duration > 0.f) {
    float elapsed = 0.f;
    // The body runs before the first wait, so the start value goes out at once. With a duration of
    // 1 s and frames of 0.4 s, k is 0, 0.4 and 0.8; elapsed then reaches 1.2, the loop ends after
    // the next wait and the end value follows.
    do {
      const float k = elapsed / duration;
      if (value) value(engine::Lerp(start, end, curve ? curve(k) : k));
      elapsed += owner.runtime().time().deltaTime();
      co_await engine::NextFrame{};
    } while (elapsed < duration);
  }
  // Sent outside the loop because k seldom lands on exactly 1.
  if (value) value(end);
  if (completed) completed();
}
