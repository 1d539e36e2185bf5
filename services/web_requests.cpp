/*
 * Turns the configured time-out into HTTP limits and builds the client with them.
 */
#include "services/web_requests.h"

#include <cmath>

#include "core/deployment_settings.h"

namespace {
engine::HttpLimits LimitsFromSettings() {
  engine::HttpLimits limits;
  const float seconds = DeploymentSettings::Current().webRequestTimeoutSeconds;
  // Rounded up, so 0.0004 s becomes 1 ms, not 0.
  limits.timeout = std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000.f)));
  return limits;
}
}  // namespace

WebRequests::WebRequests(engine::Runtime&) : client_(engine::MakeHttpClient(LimitsFromSettings())) {}
