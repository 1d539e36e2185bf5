// What the game reports to the analytics service: parameterless events named
// "QV_" + the game's event string in lower case, through an adapter that is
// created on demand and survives scene loads.
#pragma once

#include <string>

#include "core/singleton.h"

// Hands event names to the runtime's analytics service (the local one when no
// other is installed).
class AnalyticsAdapter : public Singleton<AnalyticsAdapter> {
 public:
  void LogEvent(const std::string& name);
};

struct VuskelAnalyticsManager {
  static void reportGeneralEvent(const std::string& generalEventString);
  // The event name reported for a game event string.
  static std::string EventName(const std::string& generalEventString);
  // `i` rounded to a multiple of `roundTo`, halves to even (in single precision);
  // `i` itself when `roundTo` is 0.
  static int RoundOff(int i, int roundTo);
};
