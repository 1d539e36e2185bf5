// HideWhileShown: while its own object is shown, `target` is hidden, and shown
// again after. The menu's gun-upgrade screen lets its 3D stage show through the
// menu's opaque backdrop this way.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"

class HideWhileShown : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> target;

 protected:
  void OnActivate() override {
    if (target) target->SetActive(false);
  }
  void OnDeactivate() override {
    if (target) target->SetActive(true);
  }
};
