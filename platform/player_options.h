// The player's options that the window reads as well as the game, kept in the
// preferences (read when needed, so a change applies at once):
//   "slowFireToggle"      1: on slow-fire levels a first release of fire slows
//                         time and the next one shoots, instead of holding;
//   "colourBlindMarkers"  1: markers in a palette told apart under the common
//                         colour-vision deficiencies;
//   "largeText"           1: the canvas's text drawn kLargeTextScale times larger.
#pragma once

#include "platform/engine/io/preferences.h"

namespace engine {

inline constexpr float kLargeTextScale = 1.3f;

// The indicator ids of the off-screen markers: a target to shoot, a bystander to spare.
inline constexpr int kTargetIndicator = 0;
inline constexpr int kBystanderIndicator = 1;

struct PlayerOptions {
  bool slowFireToggle = false;
  bool colourBlindMarkers = false;
  bool largeText = false;

  static PlayerOptions Read(const Preferences& preferences);
  void Write(Preferences& preferences) const;
};

}  // namespace engine
