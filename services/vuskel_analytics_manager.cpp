#include "services/vuskel_analytics_manager.h"

#include <cctype>
#include <cmath>

#include "platform/analytics.h"

void AnalyticsAdapter::LogEvent(const std::string& name) {
  engine::Analytics(runtime()).LogEvent(name);
}

namespace {
void FormEventName(const std::string& generalEventString, std::string& name) {
  name.assign("QV_");
  for (const unsigned char c : generalEventString) name += static_cast<char>(std::tolower(c));
}
}  // namespace

std::string VuskelAnalyticsManager::EventName(const std::string& generalEventString) {
  std::string name;
  FormEventName(generalEventString, name);
  return name;
}

void VuskelAnalyticsManager::reportGeneralEvent(const std::string& generalEventString) {
  static std::string name;  // kept: each event's name is formed in it (main thread only)
  FormEventName(generalEventString, name);
  AnalyticsAdapter::Instance()->LogEvent(name);
}

int VuskelAnalyticsManager::RoundOff(int i, int roundTo) {
  if (roundTo == 0) return i;  // a division by zero would give no integer at all
  const float q = static_cast<float>(i) / static_cast<float>(roundTo);
  return static_cast<int>(std::nearbyint(q)) * roundTo;
}
