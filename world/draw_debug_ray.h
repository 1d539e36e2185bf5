// Draws a red debug ray, 1000 m long, from its object along the object's forward, every frame.
#pragma once

#include "platform/engine/objects/component.h"

class DrawDebugRay : public engine::Component {
 public:
  static constexpr float kLength = 1000.f;

 protected:
  void OnFrame() override;
};
