/*
 * Sets the "Rise" flag while the car's speed, in any direction, exceeds kRiseSpeed.
 */
#include "world/paraglider.h"

void Paraglider::OnFrame() {
  if (paraglider && carMotor) paraglider->SetBool("Rise", glm::length(carMotor->velocity()) > kRiseSpeed);
}
