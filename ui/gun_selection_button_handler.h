// GunSelectionButtonHandler: the lock mark on a store gun button, shown for a
// gun the player does not own.
#pragma once

#include "platform/engine/objects/component.h"

class GunSelectionButtonHandler : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> lockImage;

  void SetLock(bool value);
};
