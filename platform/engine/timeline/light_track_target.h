// LightTrackTarget: lets a timeline's light track drive the Light on the same
// object (colour, intensity, bounce intensity, range). Without a Light it
// reads defaults and writes nothing.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/timeline/timeline.h"

namespace engine {

class LightTrackTarget : public Component, public LightTarget {
 public:
  LightState lightState() const override;
  void SetLightState(const LightState& state) override;
};

}  // namespace engine
