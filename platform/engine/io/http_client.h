// Web requests off the main thread. PostEmptyForm returns at once with an
// exchange that a worker thread completes; the main thread polls done() (from a
// routine's wait, say) and reads response() once it is true, so a frame never
// waits on the network. Every request ends by itself within the time-out of the
// client's limits, and an answer longer than the size limit is cut off and
// refused. Destroying the client cancels what is still running and joins its
// worker before returning, so no request outlives it. Only http and https
// addresses are fetched; redirects are not followed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
  // The service was not reached, or its answer did not arrive whole: refused,
  // timed out, cut off, larger than the size limit, or cancelled.
  bool networkError = true;
  long status = 0;    // the HTTP status of an answer that arrived
  std::string body;   // the answer as it came, when it arrived
  std::string error;  // why, for a network error
};

// One request's outcome, written once by the worker and then only read.
class HttpExchange {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  // Valid once done() is true.
  const HttpResponse& response() const { return response_; }

  void Complete(HttpResponse response) {
    response_ = std::move(response);
    done_.store(true, std::memory_order_release);
  }

 private:
  std::atomic<bool> done_{false};
  HttpResponse response_;
};

struct HttpLimits {
  std::chrono::milliseconds timeout{10000};  // from the start of a request to its last byte
  size_t maxAnswerBytes = 64 * 1024;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // An HTTP POST with an empty form body to `url`.
  virtual std::shared_ptr<const HttpExchange> PostEmptyForm(const std::string& url) = 0;
};

// The client over libcurl: one worker thread, started with the first request.
std::unique_ptr<HttpClient> MakeHttpClient(const HttpLimits& limits);

}  // namespace engine
