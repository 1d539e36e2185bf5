#include "weapons/aim_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/touch_input.h"

namespace {
const std::string kSensitivityKey = "aimSensitivity";
const std::string kInvertKey = "aimInvertY";
const std::string kScaleKey = "aimScaleByFieldOfView";

float TanHalf(float degrees) { return std::tan(glm::radians(std::clamp(degrees, 1.f, 179.f)) * 0.5f); }
}  // namespace

AimSettings AimSettings::Read(const engine::Preferences& preferences) {
  AimSettings s;
  const float sensitivity = preferences.GetFloat(kSensitivityKey, s.sensitivity);
  if (std::isfinite(sensitivity)) s.sensitivity = std::clamp(sensitivity, kMinAimSensitivity, kMaxAimSensitivity);
  s.invertY = preferences.GetInt(kInvertKey, 0) == 1;
  s.scaleByFieldOfView = preferences.GetInt(kScaleKey, 1) != 0;
  return s;
}

void AimSettings::Write(engine::Preferences& preferences) const {
  preferences.SetFloat(kSensitivityKey, sensitivity);
  preferences.SetInt(kInvertKey, invertY ? 1 : 0);
  preferences.SetInt(kScaleKey, scaleByFieldOfView ? 1 : 0);
}

engine::Vec2 AimLookFactor(const AimSettings& settings, const AimView& view) {
  float factor = settings.sensitivity;
  // A turn by a small angle (radians) moves the point at the crosshair by
  // angle / (2 tan(fov / 2)) screen heights, so a drag of one screen height
  // keeps that point under the finger when it turns by 2 tan(fov / 2).
  const float perUnit = view.lookSpeed * view.multiplier;
  if (settings.scaleByFieldOfView && perUnit > 0.f)
    factor *= glm::degrees(2.f * TanHalf(view.fieldOfView)) / engine::kLookPerScreenHeight / perUnit;
  return {factor, settings.invertY ? -factor : factor};
}
