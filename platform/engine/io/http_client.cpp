/*
 * Sends empty POST requests without blocking the caller, using libcurl's multi interface on one
 * worker thread. PostEmptyForm queues the address with a shared exchange and wakes the worker; Run
 * takes the queue, drives the transfers together and completes each exchange with an answer or an
 * error. The mutex guards the queue and the stop flag, while running transfers belong to the
 * worker alone. Destruction cancels what has not finished.
 */
#include "platform/engine/io/http_client.h"

#include <curl/curl.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

// libcurl's global set-up, done once before the first handle.
void InitialiseCurl() {
  static std::once_flag once;
  // curl_global_init must finish before other libcurl use, and call_once makes clients created at
  // the same time on several threads wait for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request in flight on the worker: its easy handle and the answer so far.
struct Transfer {
  std::shared_ptr<HttpExchange> exchange;
  CURL* easy = nullptr;
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;

  // The handle must be out of the multi handle before this runs, so Run removes it before dropping
  // the transfer.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  static size_t Write(char* data, size_t size, size_t count, void* self) {
    auto& t = *static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    // Counts before appending, so the body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a block of 200 is refused and one of 100 still fits.
    if (t.body.size() + bytes > t.maxBytes) {
      t.tooLarge = true;
      return 0;  // makes libcurl end the transfer with a write error
    }
    t.body.append(data, bytes);
    return bytes;
  }
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(const HttpLimits& limits) : limits_(limits) {
    InitialiseCurl();
    multi_ = curl_multi_init();
  }

  ~CurlHttpClient() override {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that Run sees it at the start of its next round; the wakeup that
      // follows cuts short a wait in poll.
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    // After the join nobody else touches the queue. Requests the worker never took are completed
    // here and those it had started by Run, so no holder of an exchange is left waiting.
    for (auto& [url, exchange] : queued_) exchange->Complete({true, 0, {}, "cancelled"});
    curl_multi_cleanup(multi_);
  }

  std::shared_ptr<const HttpExchange> PostEmptyForm(const std::string& url) override {
    auto exchange = std::make_shared<HttpExchange>();
    {
      std::lock_guard lock(mutex_);
      queued_.emplace_back(url, exchange);
    }
    // The thread starts with the first request, so an unused client costs none. worker_ is not
    // under the lock, so calls to PostEmptyForm must not overlap.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    curl_multi_wakeup(multi_);
    return exchange;
  }

 private:
  std::unique_ptr<Transfer> Begin(const std::string& url, std::shared_ptr<HttpExchange> exchange) const {
    auto t = std::make_unique<Transfer>();
    t->exchange = std::move(exchange);
    t->maxBytes = limits_.maxAnswerBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    const long timeoutMs = static_cast<long>(limits_.timeout.count());
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Setting the fields makes the request a POST; the explicit size 0 gives it an empty body.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, 0L);
    // Keeps libcurl from using signals for timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);  // one-off requests: no connection kept open
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Ends the transfer early when the server announces a larger size; Transfer::Write covers
    // answers that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxAnswerBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    // The transfer lives on the heap, so this address stays right when its unique_ptr moves into
    // the map.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    return t;
  }

  void Finish(Transfer& t, CURLcode result) const {
    HttpResponse r;
    // CURLE_OK means that an HTTP answer arrived, whatever its status: a 404 also lands here, with
    // its status and body.
    if (result == CURLE_OK) {
      r.networkError = false;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
      r.body = std::move(t.body);
    } else if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
      // A refused block reaches this point only as a general write error, so the flag is what
      // tells an oversized answer apart.
      r.error = "answer larger than " + std::to_string(limits_.maxAnswerBytes) + " bytes";
    } else {
      r.error = curl_easy_strerror(result);
    }
    t.exchange->Complete(std::move(r));
  }

  // The worker: starts queued requests, drives them all, completes each as it
  // ends, and on stopping cancels the rest.
  void Run() {
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    for (;;) {
      std::vector<std::pair<std::string, std::shared_ptr<HttpExchange>>> starting;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        // The swap empties the queue in one short step, so callers are not held up while transfers
        // are set up.
        starting.swap(queued_);
      }
      for (auto& [url, exchange] : starting) {
        std::unique_ptr<Transfer> t = Begin(url, std::move(exchange));
        curl_multi_add_handle(multi_, t->easy);
        running.emplace(t->easy, std::move(t));
      }
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        // Both fields are copied first because removing the handle makes the message invalid.
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(multi_, easy);
        auto found = running.find(easy);
        Finish(*found->second, result);
        running.erase(found);
      }
      // Sleeps until a socket is ready, a wakeup comes or a second has passed. A wakeup sent
      // before the wait begins makes it return at once, so a request queued meanwhile is not
      // delayed.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& [easy, t] : running) {
      curl_multi_remove_handle(multi_, easy);
      t->exchange->Complete({true, 0, {}, "cancelled"});
    }
  }

  HttpLimits limits_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::shared_ptr<HttpExchange>>> queued_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpClient> MakeHttpClient(const HttpLimits& limits) { return std::make_unique<CurlHttpClient>(limits); }

}  // namespace engine
