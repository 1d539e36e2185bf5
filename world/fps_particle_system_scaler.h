// Remembers the particle scale it was given when first active.
#pragma once

#include "platform/engine/objects/component.h"

class FPSParticleSystemScaler : public engine::Component {
 public:
  float particlesScale = 1.f;
  float oldScale = 0.f;

 protected:
  void OnCreate() override { oldScale = particlesScale; }
};
