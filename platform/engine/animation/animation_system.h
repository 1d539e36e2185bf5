// Steps the active animators and legacy animations once per frame, after
// routines and before the late frame, each in scaled time or, when it asks
// for it, in unscaled time. They add and remove themselves as they become
// active and inactive.
#pragma once

#include <vector>

#include "platform/engine/objects/ref_list.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public System {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}
  void Add(Animator& animator);
  void Remove(const Animator& animator);
  void Add(Animation& animation);
  void Remove(const Animation& animation);
  void OnAfterRoutines() override;

 private:
  Runtime& runtime_;
  RefList<Animator> animators_;
  RefList<Animation> animations_;
};

}  // namespace engine
