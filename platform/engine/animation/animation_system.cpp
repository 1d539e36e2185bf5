#include "platform/engine/animation/animation_system.h"

#include "platform/engine/animation/animation.h"

namespace engine {
namespace {
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, const T& item) {
  std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

// Steps a copy of the list, so a step may add or remove members.
template <class T>
void StepAll(std::vector<Ref<T>>& list, const Time& time) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
  const std::vector<Ref<T>> copy = list;
  for (const Ref<T>& r : copy)
    if (T* item = r.get(); item && item->isActiveAndEnabled()) item->Advance(item->updateInUnscaledTime ? time.unscaledDeltaTime : time.scaledDelta);
}
}  // namespace

void AnimationSystem::Add(Animator& animator) { animators_.emplace_back(&animator); }
void AnimationSystem::Remove(const Animator& animator) { RemoveFrom(animators_, animator); }
void AnimationSystem::Add(Animation& animation) { animations_.emplace_back(&animation); }
void AnimationSystem::Remove(const Animation& animation) { RemoveFrom(animations_, animation); }

void AnimationSystem::OnAfterRoutines() {
  StepAll(animations_, runtime_.time());
  StepAll(animators_, runtime_.time());
}

}  // namespace engine
