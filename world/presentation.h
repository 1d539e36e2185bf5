// A presentation mover: walks its object along its own left until its world
// x reaches maxX, turns it 180° about the vertical, walks back until x is 0 or
// less, then turns it -90° once and stops.
#pragma once

#include "platform/engine/objects/component.h"

class Presentation : public engine::Component {
 public:
  bool left = true;
  bool rotated = false;
  bool move = false;
  float speed = 0.35f;
  float maxX = 16.f;

 protected:
  void OnFrame() override;

 private:
  void StepLeft();
  void TurnAboutVertical(float degrees);
};
