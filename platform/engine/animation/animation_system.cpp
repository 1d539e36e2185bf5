/*
 * Once per frame, passes the frame's scaled or unscaled delta to the registered components that
 * are active and enabled. Components reach the two lists through their own activation hooks.
 */
#include "platform/engine/animation/animation_system.h"

#include "platform/engine/animation/animation.h"

namespace engine {
namespace {
template <class T>
void StepAll(RefList<T>& list, const Time& time) {
  list.ForEach([&](T& item) {
    if (item.isActiveAndEnabled()) item.Advance(item.updateInUnscaledTime ? time.unscaledDeltaTime : time.scaledDelta);
  });
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { animators_.Add(animator); }
void AnimationSystem::Remove(const Animator& animator) { animators_.Remove(animator); }
void AnimationSystem::Add(Animation& animation) { animations_.Add(animation); }
void AnimationSystem::Remove(const Animation& animation) { animations_.Remove(animation); }

void AnimationSystem::OnAfterRoutines() {
  // Clips step first, so an animator that poses the same bone writes after them.
  StepAll(animations_, runtime_.time());
  StepAll(animators_, runtime_.time());
}

}  // namespace engine
