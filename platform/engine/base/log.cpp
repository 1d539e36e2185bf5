/*
 * Turns each message into one history entry and one text line, then sends the line to standard
 * error and to an optional file. Every level and both message forms end in the list overload of
 * Write, which is where the shared state is filled. The history is bounded, so queries see just
 * the newest entries, while the file receives each line whatever the echo settings are.
 */
#include "platform/engine/base/log.h"

#include <unistd.h>

#include <iostream>

#include "platform/engine/base/bounded_history.h"
#include "platform/engine/base/rotating_file.h"

namespace engine {
namespace {
// The log's file. A file that cannot be opened, at the start or at a
// rotation, is said once on standard error and the log goes on without it.
struct LogFile {
  RotatingFile file;

  void Open(const std::filesystem::path& path, std::uintmax_t limit) {
    std::string error;
    if (!file.Open(path, limit, &error)) Warn(path, error);
  }
  void Append(const std::string& line) {
    if (!file.open()) return;
    // Copied before Prepare, so the warning below names the file whatever Prepare does to its
    // state.
    const std::filesystem::path path = file.path();
    std::string error;
    const int fd = file.Prepare(line.size(), &error);
    if (fd < 0) {
      Warn(path, error);
      return;
    }
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written > 0) file.Wrote(static_cast<std::size_t>(written));
  }
  // Goes straight to standard error: logging from here would re-enter Write and overwrite the
  // shared line that Append is still holding.
  static void Warn(const std::filesystem::path& path, const std::string& error) {
    std::cerr << "[warning] log: cannot open " << path.string() << " (" << error << "); the log goes on without a file\n";
  }
};

// Most messages fit a slot's first room; a longer one grows its slot once.
constexpr std::size_t kLogSlotRoom = 128;

struct LogState {
  BoundedHistory<LogEntry> history{kLogHistoryEntries, [](LogEntry& e) { e.message.reserve(kLogSlotRoom); }};
  std::string line;  // kept: each line is formed in it
  bool echo = true;
  bool verbose = false;
  LogFile file;
};
// Built on first use, so static initialisers elsewhere can already log.
LogState& State() {
  static LogState state;
  return state;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Info(std::initializer_list<std::string_view> parts) { Write(LogLevel::Info, parts); }
// The braces select the list overload; without them this would call itself forever.
void Log::Write(LogLevel level, std::string_view message) { Write(level, {message}); }

void Log::Write(LogLevel level, std::initializer_list<std::string_view> parts) {
  LogState& s = State();
  // The slot may hold an old entry, so both fields are set again; clear() keeps the string's room
  // for reuse. Parts are joined with no separator: Info({"a", "b"}) stores "ab" and forms "[info]
  // ab" plus a newline.
  LogEntry& entry = s.history.Next();
  entry.level = level;
  entry.message.clear();
  for (const std::string_view part : parts) entry.message += part;
  std::string& line = s.line;
  line.clear();
  line += '[';
  line += LevelName(level);
  line += "] ";
  line += entry.message;
  line += '\n';
  // Info needs both echo and verbose; warnings and errors need echo alone.
  if (s.echo && (s.verbose || level != LogLevel::Info)) std::cerr << line;
  s.file.Append(line);
}

std::vector<LogEntry> Log::Entries() {
  const BoundedHistory<LogEntry>& h = State().history;
  std::vector<LogEntry> entries;
  entries.reserve(h.size());
  for (std::size_t i = 0; i < h.size(); ++i) entries.push_back(h[i]);
  return entries;
}

// Searches kept entries by message text, without the level prefix; an empty text matches as soon
// as one entry exists.
bool Log::Contains(std::string_view text) {
  const BoundedHistory<LogEntry>& h = State().history;
  for (std::size_t i = 0; i < h.size(); ++i)
    if (h[i].message.find(text) != std::string::npos) return true;
  return false;
}

void Log::Clear() { State().history.Clear(); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

// An empty path just ends logging to a file.
void Log::SetFile(const std::filesystem::path& file, std::uintmax_t limitBytes) {
  LogFile& f = State().file;
  f.file.Close();
  if (!file.empty()) f.Open(file, limitBytes);
}

}  // namespace engine
