/*
 * Copies four values between a LightState and the Light beside this component, looking the Light
 * up on each call, so one added or removed later is noticed.
 */
#include "platform/engine/timeline/light_track_target.h"

#include "platform/engine/render/light.h"

namespace engine {

LightState LightTrackTarget::lightState() const {
  const Light* light = GetComponent<Light>();
  if (!light) return {};
  return {light->color, light->intensity, light->bounceIntensity, light->range};
}

void LightTrackTarget::SetLightState(const LightState& state) {
  Light* light = GetComponent<Light>();
  if (!light) return;
  light->color = state.color;
  light->intensity = state.intensity;
  light->bounceIntensity = state.bounceIntensity;
  light->range = state.range;
}

}  // namespace engine
