// Detaches its object from its parent when first active, keeping the world pose.
#pragma once

#include "platform/engine/objects/component.h"

class UnParent : public engine::Component {
 protected:
  void OnCreate() override { object().SetParent(nullptr, true); }
};
