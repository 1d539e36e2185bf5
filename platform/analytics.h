// The analytics service. AnalyticsService is the interface the game calls: log
// an event by name, with or without parameters, and set a user property.
// LocalAnalytics is the implementation used here: each call becomes one JSON
// line, appended in call order to <data folder>/analytics.jsonl (opened for
// append without following a symbolic link, readable by the user only; a FIFO
// or other non-regular file there is refused); the newest lines are also kept
// in memory for tests, in a bounded history whose strings are reused. The file
// is kept short like the log: past 1 MB it becomes analytics.jsonl.1 (replacing
// the older one) and a fresh file is started.
// A line holds "event" (and "parameters" when given, in the order given) or
// "userProperty" and "value", plus "frame" and "realTime" (the runtime's frame
// count and unscaled seconds) and "at" (wall-clock milliseconds since 1970).
// Each line is written with one write call and no fsync, and a short write is
// cut back off the file: a crash may lose the last events, never tear a line. A file that cannot be opened or
// written is logged once; the records are still kept in memory. A line is
// printed straight from the call's values into kept text, so once the history
// has room a call allocates nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/base/bounded_history.h"
#include "platform/engine/base/rotating_file.h"
#include "platform/engine/io/json.h"
#include "platform/engine/io/json_text.h"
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

inline constexpr std::uintmax_t kAnalyticsFileLimitBytes = 1024 * 1024;
// How many of the newest records LocalAnalytics keeps in memory.
inline constexpr std::size_t kAnalyticsHistoryRecords = 1024;

class LocalAnalytics : public AnalyticsService {
 public:
  explicit LocalAnalytics(Runtime& runtime);
  ~LocalAnalytics() override;

  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;

  // The newest records of this run (up to kAnalyticsHistoryRecords), in call
  // order, read back from the lines written to the file.
  std::vector<nlohmann::ordered_json> records() const;
  const std::filesystem::path& file() const { return file_; }
  // While set, calls are dropped, neither written nor kept: a replay's events are not the player's.
  bool muted = false;

 private:
  // A line is formed as {"<key>":<value>,...}: Begin with the first key, its
  // value (Text, or a number appended to line_), then NextKey and a value for
  // each further pair; Finish adds the frame and times, keeps the line and writes it.
  void Begin(std::string_view firstKey);
  void Key(std::string_view key);
  void NextKey(std::string_view key);
  void Text(std::string_view text);
  void Finish();

  Runtime& runtime_;
  std::filesystem::path file_;
  RotatingFile out_;
  bool failureLogged_ = false;
  BoundedHistory<std::string> kept_;
  // Each record's line is printed into this kept text, as dumping the record
  // as one JSON document would print it.
  JsonText<nlohmann::ordered_json> line_;
  nlohmann::ordered_json text_ = std::string();  // kept string value: escaped by the printer
};

// The analytics service installed on `runtime`, installing a LocalAnalytics
// when there is none yet, so a report can always be made.
AnalyticsService& Analytics(Runtime& runtime);

}  // namespace engine
