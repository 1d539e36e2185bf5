#include "services/vuskel_analytics_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/analytics.h"

void AnalyticsAdapter::LogEvent(const std::string& name) {
  engine::Analytics(runtime()).LogEvent(name);
}

std::string VuskelAnalyticsManager::EventName(const std::string& generalEventString) {
  std::string lower = generalEventString;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return "QV_" + lower;
}

void VuskelAnalyticsManager::reportGeneralEvent(const std::string& generalEventString) {
  AnalyticsAdapter::Instance()->LogEvent(EventName(generalEventString));
}

int VuskelAnalyticsManager::RoundOff(int i, int roundTo) {
  if (roundTo == 0) return i;  // a division by zero would give no integer at all
  const float q = static_cast<float>(i) / static_cast<float>(roundTo);
  return static_cast<int>(std::nearbyint(q)) * roundTo;
}
