// An animator state behaviour: root motion is off while the animator is in the
// state that carries it, and on again when it leaves.
#pragma once

#include "platform/engine/animation/animator.h"

class RootMotionOff : public engine::StateBehaviour {
 public:
  float ColliderTestTime = 0.f;  // kept for the scene; not read

  void OnStateEnter(engine::Animator& animator, const engine::StateProgress&) override { animator.applyRootMotion = false; }
  void OnStateExit(engine::Animator& animator, const engine::StateProgress&) override { animator.applyRootMotion = true; }
};
