// A light that glows with the particle system on its object: each late frame
// its intensity becomes `peak` times the particles' summed remaining life
// (1 for a newborn particle, 0 for one at the end of its life) over
// `fullCount`, at most `peak`. A blast's flash so fades with its fireballs and
// a fire's light flickers with its flames; without particles it is dark.
#pragma once

#include "platform/engine/objects/component.h"

namespace engine {

class ParticleGlow : public Component {
 public:
  float peak = 3.f;
  float fullCount = 30.f;

  void OnLateFrame() override;
};

}  // namespace engine
