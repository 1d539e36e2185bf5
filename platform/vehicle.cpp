/*
 * Eases a motor's speed towards its throttle target, then moves the object with the new speed.
 */
#include "platform/vehicle.h"

#include <algorithm>

#include "platform/engine/objects/runtime.h"

namespace engine {

void VehicleMotor::OnFrame() {
  const float dt = runtime().time().deltaTime();
  const float wanted = std::clamp(throttle, -1.f, 1.f) * maxSpeed;
  // A negative acceleration counts as 0, because clamp needs its lower bound at or below its
  // upper. At 5 and a 0.1 s frame the speed changes by at most 0.5.
  const float change = std::max(acceleration, 0.f) * dt;
  speed_ += std::clamp(wanted - speed_, -change, change);
  transform().Translate(transform().forward() * (speed_ * dt));
}

}  // namespace engine
