// One loading bar for a wait and the scene load that follows it. A loading
// screen first waits a set time (its lines, or the consent screen's pause) and
// then loads the next scene; its bar fills its wait share by the time waited
// and the rest by the load's own progress, so it moves from the first frame
// to the last and never stands still at 0 while the screen waits.
#pragma once

struct LoadingProgress {
  // The share of the bar the load fills when there is a wait before it.
  static constexpr float kLoadShare = 0.2f;

  float waitSeconds = 0.f;

  // The bar's fill (0..1) after `waited` seconds of the wait and at the load's `loadProgress`.
  float Fraction(float waited, float loadProgress) const;
};
