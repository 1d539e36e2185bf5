#include "platform/analytics.h"

#include <unistd.h>

#include <chrono>

#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"

namespace engine {

LocalAnalytics::LocalAnalytics(Runtime& runtime)
    : runtime_(runtime), file_(runtime.paths().dataFolder / "analytics.jsonl") {
  std::string error;
  fd_ = OpenForAppending(file_, &error);
  if (fd_ < 0) {
    Log::Error("analytics: " + error);
    failureLogged_ = true;
  }
}

LocalAnalytics::~LocalAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void LocalAnalytics::LogEvent(const std::string& name) {
  nlohmann::ordered_json record;
  record["event"] = name;
  Append(std::move(record));
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::ordered_json record;
  record["event"] = name;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  record["parameters"] = std::move(values);
  Append(std::move(record));
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  nlohmann::ordered_json record;
  record["userProperty"] = name;
  record["value"] = value;
  Append(std::move(record));
}

void LocalAnalytics::Append(nlohmann::ordered_json record) {
  if (muted) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  record["frame"] = runtime_.time().frameCount;
  record["realTime"] = runtime_.time().unscaledTime;
  record["at"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  line_.clear();
  printer_.dump(record, false, false, 0);
  line_ += '\n';
  records_.push_back(std::move(record));
  if (fd_ < 0) return;
  std::string error;
  if (!AppendWholeLine(fd_, line_, &error) && !failureLogged_) {
    Log::Error("analytics: cannot append to " + file_.string() + ": " + error);
    failureLogged_ = true;
  }
}

AnalyticsService& Analytics(Runtime& runtime) {
  if (AnalyticsService* installed = runtime.findSystem<AnalyticsService>()) return *installed;
  return runtime.system<LocalAnalytics>();
}

}  // namespace engine
