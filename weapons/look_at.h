// LookAt: keeps its object turned toward a target, every frame.
#pragma once

#include "platform/engine/objects/component.h"

class LookAt : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;

 protected:
  void OnFrame() override;
};
