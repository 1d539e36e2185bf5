#include "weapons/ik_setter.h"

namespace {

// A hand without a target keeps the weights of 0 the pass starts with, so it
// is not pulled toward the world's origin.
void Pin(engine::Animator& animator, engine::HandGoal goal, engine::SceneObject* handTarget) {
  if (!handTarget) return;
  animator.SetIKPositionWeight(goal, 1.f);
  animator.SetIKRotationWeight(goal, 1.f);
  animator.SetIKPosition(goal, handTarget->transform().position());
  animator.SetIKRotation(goal, handTarget->transform().rotation());
}

void Release(engine::Animator& animator, engine::HandGoal goal) {
  animator.SetIKPositionWeight(goal, 0.f);
  animator.SetIKRotationWeight(goal, 0.f);
}

}  // namespace

void IkSetter::OnCreate() { anim = GetComponent<engine::Animator>(); }

void IkSetter::OnIKPass(engine::Animator& animator) {
  if (!useIk) {
    Release(animator, engine::HandGoal::LeftHand);
    Release(animator, engine::HandGoal::RightHand);
    return;
  }
  Pin(animator, engine::HandGoal::LeftHand, leftHandPosition.get());
  Pin(animator, engine::HandGoal::RightHand, rightHandPosition.get());
}
