// The browser build's web client. The page loads nothing but its own files, so
// every request ends at once as a network error; the callers fall back as they
// do when a desktop machine is offline.
#include <memory>
#include <string>

#include "platform/engine/io/http_client.h"

namespace engine {
namespace {

class OfflineHttpClient final : public HttpClient {
 public:
  std::shared_ptr<const HttpExchange> PostEmptyForm(const std::string& url) override {
    auto exchange = std::make_shared<HttpExchange>();
    exchange->Complete({true, 0, {}, "the browser build fetches nothing from other sites (" + url + ")"});
    return exchange;
  }
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(const HttpLimits&) { return std::make_unique<OfflineHttpClient>(); }

}  // namespace engine
