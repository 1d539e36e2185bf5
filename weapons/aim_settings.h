// The player's aim settings, kept in the preferences and read every frame, so
// a change on the settings screen applies at once:
//   "aimSensitivity"          float, 0.1..5 (1 by default), multiplies every look;
//   "aimInvertY"              1 turns vertical look upside down;
//   "aimScaleByFieldOfView"   1 by default: a drag moves the scene under the
//                             finger by the drag's own length on screen, at
//                             every zoom (times the sensitivity); 0 keeps the
//                             controller's own degrees per unit and the gun's
//                             zoom multiplier.
// AimLookFactor turns them into a factor on the look axes, on top of the
// controller's multipliers (which the gun sets every frame).
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/io/preferences.h"

inline constexpr float kMinAimSensitivity = 0.1f;
inline constexpr float kMaxAimSensitivity = 5.f;

struct AimSettings {
  float sensitivity = 1.f;
  bool invertY = false;
  bool scaleByFieldOfView = true;

  // Out-of-range values read as the nearest allowed one; a value that is no number as the default.
  static AimSettings Read(const engine::Preferences& preferences);
  void Write(engine::Preferences& preferences) const;
};

struct AimView {
  float fieldOfView = 60.f;      // the camera's now, vertical degrees
  float lookSpeed = 2.f;         // the controller's degrees per unit of look input
  float multiplier = 1.f;        // the controller's sensitivity multiplier now
};

// The factor on (x, y) look input.
engine::Vec2 AimLookFactor(const AimSettings& settings, const AimView& view);
