// How a gun's statistics play. Each statistic the store and the upgrade screen
// show (0..100, with the gun's upgrades) sets one side of the gun in play:
//   damage     the damage of a counted hit, in proportion;
//   maxZoom    the scope's strongest magnification (at the zoom slider's top),
//              in proportion;
//   stability  the scope's sway and the recoil's kick, in inverse proportion;
//   reload     the reload time of the bolt cycle, in inverse proportion.
// At the reference statistics every value is the rig's own, so the starting
// gun with nothing upgraded plays as it always has.
#pragma once

#include "core/static_data.h"
#include "weapons/scope_zoom.h"

struct GunHandling {
  int damage = 100;
  float strongestFieldOfView = ScopeZoom{}.strongest;  // vertical degrees
  float swayDegrees = 0.12f;
  float kickDegrees = 10.f;
  float reloadSeconds = 2.2f;
};

// The statistics at which a gun plays with GunHandling's own values.
inline constexpr float kReferenceDamage = 40.f;
inline constexpr float kReferenceZoom = 35.f;
inline constexpr float kReferenceStability = 50.f;
inline constexpr float kReferenceReload = 60.f;

GunHandling HandlingOf(const GunsData& statistics);
