// The run's web-request client, a runtime system: created on the first request
// (a run that sends nothing never opens a socket), with the time-out of the
// deployment settings at that moment, and ended with the runtime, which cancels
// and joins what is still running.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/io/http_client.h"
#include "platform/engine/objects/runtime.h"

class WebRequests : public engine::System {
 public:
  explicit WebRequests(engine::Runtime& runtime);

  std::shared_ptr<const engine::HttpExchange> PostEmptyForm(const std::string& url) { return client_->PostEmptyForm(url); }

 private:
  std::unique_ptr<engine::HttpClient> client_;
};
