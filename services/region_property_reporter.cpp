/*
 * Runs two independent lookups as routines, so a failure in one doesn't stop the other. Each outer
 * routine supplies a callback, and the inner one posts an empty form, waits for the exchange to
 * finish and passes on one field of the parsed answer. Only the country path reaches analytics;
 * the address path ends in the log.
 */
#include "services/region_property_reporter.h"

#include <memory>
#include <optional>

#include "core/deployment_settings.h"
#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "services/region_answer.h"
#include "services/web_requests.h"

using engine::Log;

namespace {

// Applies to the log line only; the callback gets the country uncut.
constexpr size_t kLoggedCountryBytes = 64;

// Whether an answer arrived and says it succeeded; logs why not for the country lookup.
bool Answered(const engine::HttpResponse& r, bool logFailure) {
  if (r.networkError) {
    if (logFailure) Log::Info("Network Error");
    return false;
  }
  // Statuses 200 to 299 pass; a 304 or 404 counts as a failure even though an answer arrived.
  if (r.status < 200 || r.status >= 300) {
    if (logFailure) Log::Info("Region lookup refused: status " + std::to_string(r.status));
    return false;
  }
  return true;
}

}  // namespace

void RegionPropertyReporter::OnStart() {
  StartRoutine(PublicIPRoutine(), "PublicIPRoutine");
  StartRoutine(UserDataRoutine(), "UserDataRoutine");
}

engine::Routine RegionPropertyReporter::PublicIPRoutine() {
  co_await GetPublicIPRoutine([](const std::string& ip) { Log::Info("User IP Is: " + MaskedAddress(ip)); });
}

engine::Routine RegionPropertyReporter::UserDataRoutine() {
  co_await GetUserCountryRoutine(
      [this](const std::string& country) { engine::Analytics(runtime()).SetUserProperty("QV_Region", country); });
}

engine::Routine RegionPropertyReporter::GetPublicIPRoutine(Callback callback) {
  const std::string& endpoint = DeploymentSettings::Current().publicAddressEndpoint;
  if (endpoint.empty()) co_return;
  // The shared pointer keeps the exchange alive while the routine is suspended, and the wait
  // condition holds a copy of its own.
  const std::shared_ptr<const engine::HttpExchange> exchange = runtime().system<WebRequests>().PostEmptyForm(endpoint);
  // A named awaiter: GCC 12 destroys a temporary one, and its captures, twice.
  const engine::WaitUntil answered([exchange] { return exchange->done(); });
  co_await answered;
  if (!Answered(exchange->response(), false)) {
    // A failed request still reports, with an empty address, whereas a successful answer that
    // isn't a JSON object makes no call at all.
    callback("");
    co_return;
  }
  if (const std::optional<TokenClassName> token = ReadTokenClassName(exchange->response().body)) callback(token->ip);
}

engine::Routine RegionPropertyReporter::GetUserCountryRoutine(Callback callback) {
  const std::string& endpoint = DeploymentSettings::Current().geoAddressEndpoint;
  if (endpoint.empty()) co_return;
  const std::shared_ptr<const engine::HttpExchange> exchange =
      runtime().system<WebRequests>().PostEmptyForm(endpoint + "/json/" + externalIP);
  // A named awaiter: GCC 12 destroys a temporary one, and its captures, twice.
  const engine::WaitUntil answered([exchange] { return exchange->done(); });
  co_await answered;
  // The reference stays valid because `exchange` lives until the routine ends.
  const engine::HttpResponse& response = exchange->response();
  if (!Answered(response, true)) co_return;
  Log::Info("Result Content: " + AnswerSummary(response.body));
  const std::optional<TokenClassName> token = ReadTokenClassName(response.body);
  if (!token) co_return;
  Log::Info("Returning Country: " + PrintableExcerpt(token->country, kLoggedCountryBytes));
  // An object without a text country still gets here, and passes on an empty string.
  callback(token->country);
}
