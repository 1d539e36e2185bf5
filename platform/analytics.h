// The analytics service. AnalyticsService is the interface the game calls: log
// an event by name, with or without parameters, and set a user property.
// LocalAnalytics is the implementation used here: each call becomes one JSON
// line, appended in call order to <data folder>/analytics.jsonl (opened for
// append without following a symbolic link, readable by the user only; a FIFO
// or other non-regular file there is refused) and kept in memory for tests.
// A line holds "event" (and "parameters" when given, in the order given) or
// "userProperty" and "value", plus "frame" and "realTime" (the runtime's frame
// count and unscaled seconds) and "at" (wall-clock milliseconds since 1970).
// Each line is written with one write call and no fsync, and a short write is
// cut back off the file: a crash may lose the last events, never tear a line. A file that cannot be opened or
// written is logged once; the records are still kept in memory.
#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/io/json.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

using AnalyticsValue = std::variant<std::string, double, long long>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;
};

class AnalyticsService : public System {
 public:
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

class LocalAnalytics : public AnalyticsService {
 public:
  explicit LocalAnalytics(Runtime& runtime);
  ~LocalAnalytics() override;

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // Every record of this run, in call order, as written to the file.
  const std::vector<nlohmann::ordered_json>& records() const { return records_; }
  const std::filesystem::path& file() const { return file_; }
  // While set, calls are dropped, neither written nor kept: a replay's events are not the player's.
  bool muted = false;

 private:
  void Append(nlohmann::ordered_json record);

  Runtime& runtime_;
  std::filesystem::path file_;
  int fd_ = -1;
  bool failureLogged_ = false;
  std::vector<nlohmann::ordered_json> records_;
  // Each record's line is printed into this kept text, as record.dump() prints it.
  std::string line_;
  nlohmann::detail::serializer<nlohmann::ordered_json> printer_{nlohmann::detail::output_adapter<char>(line_), ' '};
};

// The analytics service installed on `runtime`, installing a LocalAnalytics
// when there is none yet, so a report can always be made.
AnalyticsService& Analytics(Runtime& runtime);

}  // namespace engine
