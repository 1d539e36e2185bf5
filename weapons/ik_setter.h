// IkSetter: pins a character's hands to two targets through its animator's
// inverse-kinematics pass while useIk is set; with it clear, the hands follow
// the animation alone.
#pragma once

#include "platform/engine/animation/animator.h"
#include "platform/engine/objects/component.h"

class IkSetter : public engine::Component, public engine::IKPassHandler {
 public:
  engine::Animator* anim = nullptr;
  engine::Ref<engine::SceneObject> leftHandPosition;
  engine::Ref<engine::SceneObject> rightHandPosition;
  bool useIk = false;

  void OnIKPass(engine::Animator& animator) override;

 protected:
  void OnCreate() override;
};
