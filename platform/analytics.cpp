/*
 * Builds each analytics call as JSON text in one reused buffer, then stores it in the in-memory
 * history and appends it to the file. The public calls follow one path: Begin clears the buffer
 * and writes the first key, Text and NextKey add pairs, and Finish closes the object and sends it
 * out. All records share line_ and text_, so one must reach Finish before the next Begin. File
 * trouble affects only the last step, after the record has been kept.
 */
#include "platform/analytics.h"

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
  if (!out_.Open(file_, kAnalyticsFileLimitBytes, &error)) {
    Log::Error("analytics: cannot open " + file_.string() + ": " + error);
    failureLogged_ = true;
  }
}

LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::LogEvent(const std::string& name) {
  if (muted) return;
  Begin("event");
  Text(name);
  Finish();
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (muted) return;
  Begin("event");
  Text(name);
  NextKey("parameters");
  std::string& line = line_.text();
  line += '{';
  // As in a JSON object: a name given twice keeps its first place and its last value.
  bool first = true;
  // For a=1, b=2, a=3 the first pass looks ahead and prints a as 3, then b as 2; the last a is
  // skipped as seen, giving {"a":3,"b":2}.
  for (size_t i = 0; i < parameters.size(); ++i) {
    const std::string& parameter = parameters[i].name;
    bool seen = false;
    for (size_t j = 0; j < i && !seen; ++j) seen = parameters[j].name == parameter;
    if (seen) continue;
    const AnalyticsValue* value = &parameters[i].value;
    for (size_t j = i + 1; j < parameters.size(); ++j)
      if (parameters[j].name == parameter) value = &parameters[j].value;
    if (first) Key(parameter);
    else NextKey(parameter);
    first = false;
    // Strings take the Text path to be quoted and escaped; only the two number types reach the
    // visit at run time.
    if (const std::string* text = std::get_if<std::string>(value)) Text(*text);
    else std::visit([&](const auto& number) { line_.Append(nlohmann::ordered_json(number)); }, *value);
  }
  line += '}';
  Finish();
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (muted) return;
  Begin("userProperty");
  Text(name);
  NextKey("value");
  Text(value);
  Finish();
}

void LocalAnalytics::Begin(std::string_view firstKey) {
  line_.text().assign(1, '{');
  Key(firstKey);
}

void LocalAnalytics::Key(std::string_view key) {
  Text(key);
  line_.text() += ':';
}

void LocalAnalytics::NextKey(std::string_view key) {
  line_.text() += ',';
  Key(key);
}

void LocalAnalytics::Text(std::string_view text) {
  // get_ref throws unless text_ holds a string, so nothing may assign it another JSON type.
  text_.get_ref<std::string&>().assign(text);
  line_.Append(text_);
}

void LocalAnalytics::Finish() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  NextKey("frame");
  line_.Append(runtime_.time().frameCount);
  NextKey("realTime");
  line_.Append(runtime_.time().unscaledTime);
  NextKey("at");
  line_.Append(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  std::string& line = line_.text();
  line += '}';
  // Kept before the newline is added and before any early return, so the history holds bare JSON
  // even when the write fails.
  kept_.Next().assign(line);
  line += '\n';
  if (!out_.open()) return;
  std::string error;
  const int fd = out_.Prepare(line.size(), &error);
  if (fd < 0) {
    if (!failureLogged_) Log::Error("analytics: cannot open " + file_.string() + " again: " + error);
    failureLogged_ = true;
    return;
  }
  // The size counts the newline, and a failed append is not reported to out_ as written.
  if (AppendWholeLine(fd, line, &error)) out_.Wrote(line.size());
  else if (!failureLogged_) {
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

// Looks up by interface, so an implementation installed before the first call is used in place of
// the local one.
AnalyticsService& Analytics(Runtime& runtime) {
  if (AnalyticsService* installed = runtime.findSystem<AnalyticsService>()) return *installed;
  return runtime.system<LocalAnalytics>();
}

}  // namespace engine
