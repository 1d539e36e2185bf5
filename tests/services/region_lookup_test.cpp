// The region lookup against a web server on the loopback address: what each
// kind of answer does to the "QV_Region" user property and the log, with the
// frame loop stepping while the requests run.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/analytics.h"
#include "scenes/game_scenes.h"
#include "services/region_property_reporter.h"
#include "services/web_requests.h"
#include "tests/support/headless_fixture.h"

using namespace std::chrono_literals;

namespace {

// A web server on 127.0.0.1 and a free port, serving the geo answer under
// "/json/" and the address answer (the same unless given) at "/ip".
class LoopbackServer {
 public:
  using Answer = std::function<void(httplib::Response&)>;

  explicit LoopbackServer(Answer geo) : LoopbackServer(geo, geo) {}
  // Wraps each answer in a handler that first records the request and then replies. The handlers
  // run on the server's threads while the test thread calls requests(), so the list is guarded by
  // the mutex.
  LoopbackServer(Answer geo, Answer address) {
    auto serving = [this](Answer answer) {
      return [this, answer](const httplib::Request& request, httplib::Response& response) {
        {
          // The lock ends before the answer starts; otherwise a slow answer would hold up
          // requests() and the other handler.
          std::lock_guard lock(mutex_);
          requests_.push_back(request.method + " " + request.path + " [" + request.body + "]");
        }
        answer(response);
      };
    };
    server_.Post("/ip", serving(std::move(address)));
    // The pattern also matches a bare "/json/", the path the geo lookup posts to.
    server_.Post(R"(/json/.*)", serving(std::move(geo)));
    // One request per connection, so that no idle connection is left open for the server to wait
    // on.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
    // Started in the constructor's body, when all the members the thread uses, also those declared
    // after it, have been initialised.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  // The flag comes first so that a dripping answer ends, then the server stops, and the join makes
  // sure no handler still uses the members when they are destroyed.
  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Set when the test ends, so an answer still being sent gives up.
  const std::atomic<bool>& stopping() const { return stopping_; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
  std::atomic<bool> stopping_{false};
};

// A loopback port on which nothing listens.
int ClosedPort() {
  // The address is zeroed, so the bind asks for port 0 and the system picks a free one.
  // getsockname reads back which it was, and closing the socket leaves nobody listening there.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

LoopbackServer::Answer Json(std::string body, int status = 200) {
  return [body = std::move(body), status](httplib::Response& r) {
    r.status = status;
    r.set_content(body, "application/json");
  };
}

// One byte a second, until the client hangs up or the test ends.
LoopbackServer::Answer Drip(const LoopbackServer*& server) {
  // Holds a reference to the caller's pointer, because the answer is made before the server it
  // belongs to. The pointer must be set before the first request arrives and must outlive the
  // server.
  return [&server](httplib::Response& r) {
    r.set_chunked_content_provider("application/json", [&server](size_t, httplib::DataSink& sink) {
      if (!sink.write("{", 1)) return false;
      // Twenty waits of 50 ms make up the second between bytes; checking the flag before each lets
      // the server shut down without waiting out the full second.
      for (int slice = 0; slice < 20; ++slice) {
        if (server->stopping()) return false;
        std::this_thread::sleep_for(50ms);
      }
      return true;
    });
  };
}

// A mebibyte, declared up front or sent in chunks of unannounced length.
LoopbackServer::Answer Mebibyte(bool chunked) {
  // The country in this body is valid, so a region left unset shows that the oversized answer was
  // rejected as a whole.
  const std::string big = R"({"country":"NO","pad":")" + std::string(1 << 20, 'x') + R"("})";
  if (!chunked) return Json(big);
  return [big](httplib::Response& r) {
    r.set_chunked_content_provider("application/json", [big](size_t offset, httplib::DataSink& sink) {
      // The offset counts the bytes already sent. Each call sends up to 16 KiB from there, and
      // done() closes the body once everything is out.
      if (offset >= big.size()) {
        sink.done();
        return true;
      }
      return sink.write(big.data() + offset, std::min<size_t>(16 * 1024, big.size() - offset));
    });
  };
}

class RegionLookupTest : public HeadlessTest {
 protected:
  // The current settings are shared by the whole process, so they are saved here and put back in
  // the destructor, lest a loopback address leak into later tests.
  RegionLookupTest() : saved_(DeploymentSettings::Current()) {}
  ~RegionLookupTest() override { DeploymentSettings::SetCurrent(saved_); }

  void UseEndpoints(const std::string& address, float timeoutSeconds = 5.f) {
    // Starts from the saved settings rather than the current ones, so repeated calls within a test
    // do not build on each other.
    DeploymentSettings s = saved_;
    s.publicAddressEndpoint = address + "/ip";
    s.geoAddressEndpoint = address;
    s.webRequestTimeoutSeconds = timeoutSeconds;
    DeploymentSettings::SetCurrent(s);
  }

  // A scene holding only the reporter, stepped until both lookups end; the frames it took.
  int RunLookups() {
    runtime().Build([&] { runtime().CreateObject("Region")->AddComponent<RegionPropertyReporter>(); });
    const auto giveUp = std::chrono::steady_clock::now() + 30s;  // a guard against a hang, not a speed check
    int frames = 0;
    // Steps once before looking at the routine count, so a reporter that has not started its
    // lookups yet is not taken for one that has finished.
    do {
      StepFrames(1);
      ++frames;
    } while (runtime().routines().runningCount() > 0 && std::chrono::steady_clock::now() < giveUp);
    EXPECT_EQ(runtime().routines().runningCount(), 0u) << "the lookups never ended";
    return frames;
  }

  // Every value "QV_Region" was set to, in order.
  std::vector<std::string> RegionValues() {
    std::vector<std::string> values;
    for (const auto& record : runtime().system<engine::LocalAnalytics>().records())
      if (record.value("userProperty", "") == "QV_Region") values.push_back(record["value"].get<std::string>());
    return values;
  }

  static std::string LogLine(const std::string& prefix) {
    // Searching backwards from position 0 can match only at the start of a message. The first
    // match wins, and "(none)" tells a missing line from one with nothing after its prefix.
    for (const auto& e : engine::Log::Entries())
      if (e.message.rfind(prefix, 0) == 0) return e.message;
    return "(none)";
  }

 private:
  DeploymentSettings saved_;
};

TEST_F(RegionLookupTest, EachKindOfAnswerSetsTheRegionOnlyWhenItIsGood) {
  const LoopbackServer* current = nullptr;
  // An empty region and no region differ: an object without a country sets the property to "",
  // while a failed or unreadable answer leaves it unset. A mistyped ip counts as empty and does
  // not spoil the country beside it. Of an address, only the first two groups are logged.
  const struct {
    const char* name;
    LoopbackServer::Answer answer;
    std::optional<std::string> region;  // nothing: the property is not set
    std::string addressLine, countryLine;
    float timeoutSeconds = 5.f;
  } cases[] = {
      {"both fields", Json(R"({"ip":"203.0.113.7","country":"NO"})"), "NO", "User IP Is: 203.0.x.x",
       "Returning Country: NO"},
      {"no country field", Json(R"({"ip":"2001:db8:1:2::7"})"), "", "User IP Is: 2001:db8:x", "Returning Country: "},
      {"extra and mistyped fields", Json(R"({"status":"ok","country":"SE","ip":5,"lat":[1,{"a":null}]})"), "SE",
       "User IP Is: ", "Returning Country: SE"},
      {"error status", Json(R"({"ip":"203.0.113.7","country":"XX"})", 500), std::nullopt, "User IP Is: ",
       "Region lookup refused: status 500"},
      {"drip past the time-out", Drip(current), std::nullopt, "User IP Is: ", "Network Error", 0.3f},
      {"a mebibyte, announced", Mebibyte(false), std::nullopt, "User IP Is: ", "Network Error"},
      {"a mebibyte, in chunks", Mebibyte(true), std::nullopt, "User IP Is: ", "Network Error"},
      {"garbage", Json("\x01not json{"), std::nullopt, "(none)", "Result Content: 10 bytes, not a JSON object"},
      {"a JSON array", Json(R"(["NO"])"), std::nullopt, "(none)", "Result Content: 6 bytes, not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run empties the analytics memory, so the values read below belong to this case alone;
    // the log is cleared separately.
    Relaunch();
    engine::Log::Clear();
    LoopbackServer server(c.answer);
    // Points the drip answer at this round's server before any request is made.
    current = &server;
    UseEndpoints(server.address(), c.timeoutSeconds);
    const int frames = RunLookups();

    const std::vector<std::string> values = RegionValues();
    if (c.region) {
      EXPECT_EQ(values, std::vector<std::string>{*c.region});
    } else {
      EXPECT_EQ(values, std::vector<std::string>{});
    }
    EXPECT_EQ(LogLine("User IP Is: "), c.addressLine);
    // The first 14 characters pick the line to compare: "Returning Country: NO" is found by
    // "Returning Coun", while the shorter "Network Error" is used whole.
    EXPECT_EQ(LogLine(c.countryLine.substr(0, 14)), c.countryLine);
    EXPECT_FALSE(LogContains("203.0.113.7"));
    // The case is picked by its name, so renaming it in the table would silently drop this check.
    if (std::string(c.name) == "drip past the time-out") {
      // More than 100 frames within a 0.3 second time-out means that stepping was not held up by
      // the request.
      EXPECT_GT(frames, 100);  // the frames went on while the request hung
    }
  }
}

TEST_F(RegionLookupTest, BothLookupsPostEmptyFormsAndTheGeoLookupAsksAboutTheCaller) {
  LoopbackServer server(Json(R"({"ip":"203.0.113.7","country":"NO","city":"Bergen"})"));
  UseEndpoints(server.address());
  RunLookups();
  std::vector<std::string> requests = server.requests();
  // The two lookups run side by side and may arrive in either order, so the list is sorted before
  // comparing.
  std::sort(requests.begin(), requests.end());
  // The empty brackets are the empty bodies, and nothing follows "/json/", so no address is passed
  // on.
  EXPECT_EQ(requests, (std::vector<std::string>{"POST /ip []", "POST /json/ []"}));
  // The log gives the body's length and its field names in order, but not the values.
  EXPECT_EQ(LogLine("Result Content: "), "Result Content: 51 bytes, fields: ip country city");
}

TEST_F(RegionLookupTest, TheCountryLookupDoesNotWaitForTheAddressLookup) {
  const LoopbackServer* current = nullptr;
  // Only the address answer drips, so a country lookup that waited for it would not see its own
  // answer first.
  LoopbackServer server(Json(R"({"country":"NO"})"), Drip(current));
  current = &server;
  UseEndpoints(server.address());
  runtime().Build([&] { runtime().CreateObject("Region")->AddComponent<RegionPropertyReporter>(); });
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (RegionValues().empty() && std::chrono::steady_clock::now() < giveUp) StepFrames(1);
  EXPECT_EQ(RegionValues(), std::vector<std::string>{"NO"});
  EXPECT_EQ(LogLine("User IP Is: "), "(none)");  // still waiting on the dripping address service
}

TEST_F(RegionLookupTest, AnUnreachableServiceLogsANetworkErrorAndLeavesTheRegionAlone) {
  UseEndpoints("http://127.0.0.1:" + std::to_string(ClosedPort()));
  RunLookups();
  EXPECT_TRUE(RegionValues().empty());
  // A failed address lookup still logs its line, with nothing after the prefix.
  EXPECT_EQ(LogLine("User IP Is: "), "User IP Is: ");
  EXPECT_TRUE(LogContains("Network Error"));
}

TEST_F(RegionLookupTest, TheShippedMenuWithNoEndpointSendsNothingAndCreatesNoClient) {
  const GameContent content = LoadGameContent(DefaultContentFolder());
  scenes::RegisterGameScenes(runtime(), content);
  scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
  runtime().scenes().LoadScene(scenes::kMainMenuScene);
  StepFrames(120);
  // The reporter is present, so the silence checked below is not due to its absence.
  EXPECT_NE(runtime().FindFirst<RegionPropertyReporter>(), nullptr);
  EXPECT_EQ(runtime().findSystem<WebRequests>(), nullptr);
  EXPECT_TRUE(RegionValues().empty());
  EXPECT_FALSE(LogContains("User IP Is"));
}

TEST_F(RegionLookupTest, TheShippedMenuReportsTheRegion) {
  LoopbackServer server(Json(R"({"ip":"203.0.113.7","country":"NO"})"));
  UseEndpoints(server.address());
  const GameContent content = LoadGameContent(DefaultContentFolder());
  scenes::RegisterGameScenes(runtime(), content);
  // Default settings are passed here, yet the region arrives, so the reporter takes its endpoints
  // from the current settings made by UseEndpoints.
  scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
  runtime().scenes().LoadScene(scenes::kMainMenuScene);
  const auto giveUp = std::chrono::steady_clock::now() + 30s;
  while (RegionValues().empty() && std::chrono::steady_clock::now() < giveUp) StepFrames(1);
  EXPECT_EQ(RegionValues(), std::vector<std::string>{"NO"});
}

TEST(HttpClient, EndingTheClientCancelsARequestStillRunning) {
  const LoopbackServer* current = nullptr;
  LoopbackServer server(Drip(current));
  current = &server;
  std::shared_ptr<const engine::HttpExchange> exchange;
  {
    // The 60 second time-out is far longer than the test should take, so the request has to be
    // ended by destroying the client. The wait for a recorded request makes sure that it is under
    // way by then.
    std::unique_ptr<engine::HttpClient> client = engine::MakeHttpClient({std::chrono::seconds(60), 64 * 1024});
    exchange = client->PostEmptyForm(server.address() + "/ip");
    while (server.requests().empty()) std::this_thread::sleep_for(1ms);
  }
  // The exchange is shared and outlives its client, whose destructor must have completed it before
  // returning.
  ASSERT_TRUE(exchange->done());
  EXPECT_TRUE(exchange->response().networkError);
  EXPECT_EQ(exchange->response().error, "cancelled");
}

}  // namespace
