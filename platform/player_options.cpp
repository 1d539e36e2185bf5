#include "platform/player_options.h"

#include <string>

namespace engine {
namespace {
const std::string kSlowFireToggleKey = "slowFireToggle";
const std::string kColourBlindMarkersKey = "colourBlindMarkers";
const std::string kLargeTextKey = "largeText";
}  // namespace

PlayerOptions PlayerOptions::Read(const Preferences& preferences) {
  PlayerOptions o;
  o.slowFireToggle = preferences.GetInt(kSlowFireToggleKey, 0) == 1;
  o.colourBlindMarkers = preferences.GetInt(kColourBlindMarkersKey, 0) == 1;
  o.largeText = preferences.GetInt(kLargeTextKey, 0) == 1;
  return o;
}

void PlayerOptions::Write(Preferences& preferences) const {
  preferences.SetInt(kSlowFireToggleKey, slowFireToggle ? 1 : 0);
  preferences.SetInt(kColourBlindMarkersKey, colourBlindMarkers ? 1 : 0);
  preferences.SetInt(kLargeTextKey, largeText ? 1 : 0);
}

}  // namespace engine
