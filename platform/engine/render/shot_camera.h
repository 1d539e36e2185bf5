// A camera a timeline's camera-shot track can put on screen. The live camera
// is the one of highest priority, so the track raises a shot camera's priority
// for the length of its clip and gives the old priority back after. The
// virtual-camera rig implements it; the timeline needs nothing else of the rig.
#pragma once

#include "platform/engine/objects/component.h"

namespace engine {

class ShotCamera : public Component {
 public:
  virtual int priority() const = 0;
  virtual void SetPriority(int priority) = 0;
};

}  // namespace engine
