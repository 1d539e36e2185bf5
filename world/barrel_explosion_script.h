// A barrel that bursts into fire when shot: its fire stays where it stood and
// every character whose own object is within the radius takes 10, once.
#pragma once

#include "platform/engine/objects/component.h"

class BarrelExplosionScript : public engine::Component {
 public:
  float radius = 5.f;
  engine::Ref<engine::SceneObject> fireParticle;

  void DoAction();
};
