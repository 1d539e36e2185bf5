#include "platform/analytics.h"

#include <unistd.h>

#include <chrono>

#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"

namespace engine {

namespace {
// Most lines fit a kept slot's first room; a longer one grows its slot once.
constexpr size_t kLineRoom = 160;
}  // namespace

LocalAnalytics::LocalAnalytics(Runtime& runtime)
    : runtime_(runtime),
      file_(runtime.paths().dataFolder / "analytics.jsonl"),
      kept_(kAnalyticsHistoryRecords, [](std::string& line) { line.reserve(kLineRoom); }) {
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
  if (muted) return;
  Begin();
  Key("event");
  Text(name);
  Finish();
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (muted) return;
  Begin();
  Key("event");
  Text(name);
  line_ += ',';
  Key("parameters");
  line_ += '{';
  // As in a JSON object: a name given twice keeps its first place and its last value.
  bool first = true;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& name = parameters[i].name;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = parameters[j].name == name;
    if (seen) continue;
    const AnalyticsValue* value = &parameters[i].value;
    for (size_t j = i + 1; j < parameters.size(); ++j)
      if (parameters[j].name == name) value = &parameters[j].value;
    if (!first) line_ += ',';
    first = false;
    Key(name);
    if (const std::string* text = std::get_if<std::string>(value)) Text(*text);
    else std::visit([&](const auto& number) { Number(nlohmann::ordered_json(number)); }, *value);
  }
  line_ += '}';
  Finish();
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (muted) return;
  Begin();
  Key("userProperty");
  Text(name);
  line_ += ',';
  Key("value");
  Text(value);
  Finish();
}

void LocalAnalytics::Begin() {
  line_.clear();
  line_ += '{';
}

void LocalAnalytics::Key(std::string_view key) {
  Text(key);
  line_ += ':';
}

void LocalAnalytics::Text(std::string_view text) {
  text_.get_ref<std::string&>().assign(text);
  printer_.dump(text_, false, false, 0);
}

void LocalAnalytics::Number(const nlohmann::ordered_json& number) { printer_.dump(number, false, false, 0); }

void LocalAnalytics::Finish() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  line_ += ',';
  Key("frame");
  Number(runtime_.time().frameCount);
  line_ += ',';
  Key("realTime");
  Number(runtime_.time().unscaledTime);
  line_ += ',';
  Key("at");
  Number(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  line_ += '}';
  kept_.Next().assign(line_);
  line_ += '\n';
  if (fd_ < 0) return;
  std::string error;
  if (!AppendWholeLine(fd_, line_, &error) && !failureLogged_) {
    Log::Error("analytics: cannot append to " + file_.string() + ": " + error);
    failureLogged_ = true;
  }
}

std::vector<nlohmann::ordered_json> LocalAnalytics::records() const {
  std::vector<nlohmann::ordered_json> records;
  records.reserve(kept_.size());
  for (size_t i = 0; i < kept_.size(); ++i) records.push_back(nlohmann::ordered_json::parse(kept_[i]));
  return records;
}

AnalyticsService& Analytics(Runtime& runtime) {
  if (AnalyticsService* installed = runtime.findSystem<AnalyticsService>()) return *installed;
  return runtime.system<LocalAnalytics>();
}

}  // namespace engine
