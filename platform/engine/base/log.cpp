/*
 * Joins each message in a reused history slot, then builds one "[level] text" line from it for
 * standard error and the log file. All calls share one static state, created on first use. SetFile
 * opens the file, and each write may first rotate it, so a failed open at either point leaves
 * logging to memory and standard error only.
 */
#include "platform/engine/base/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <system_error>

#include "platform/engine/base/bounded_history.h"

namespace engine {
namespace {
struct LogFile {
  std::filesystem::path path;
  std::uintmax_t limit = kLogFileLimitBytes;
  std::uintmax_t size = 0;
  int fd = -1;

  void Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  bool Open() {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::error_code error;
    // The file is opened for appending, so what it already holds counts towards the limit; if its
    // size can't be read, counting starts at zero.
    const std::uintmax_t existing = std::filesystem::file_size(path, error);
    size = error ? 0 : existing;
    return true;
  }
  void Rotate() {
    Close();
    std::filesystem::path older = path;
    older += ".1";
    std::error_code error;
    std::filesystem::rename(path, older, error);
    // A failed reopen leaves fd at -1, so Append drops lines until SetFile opens a file again.
    if (!Open()) path.clear();
  }
  void Append(const std::string& line) {
    if (fd < 0) return;
    // Rotates before the write, so a line stays whole in one file. With a limit of 100 and 90
    // bytes used, a 10-byte line still fits and an 11-byte one rotates. An empty file takes even a
    // line longer than the limit, as rotating would gain nothing.
    if (size > 0 && size + line.size() > limit) Rotate();
    if (fd < 0) return;
    const ssize_t written = ::write(fd, line.data(), line.size());
    if (written > 0) size += static_cast<std::uintmax_t>(written);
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
void Log::Write(LogLevel level, std::string_view message) { Write(level, {message}); }

void Log::Write(LogLevel level, std::initializer_list<std::string_view> parts) {
  LogState& s = State();
  LogEntry& entry = s.history.Next();
  entry.level = level;
  // The slot may still hold an overwritten entry's text; clearing it keeps its capacity for the
  // new message.
  entry.message.clear();
  for (const std::string_view part : parts) entry.message += part;
  std::string& line = s.line;
  line.clear();
  line += '[';
  line += LevelName(level);
  line += "] ";
  line += entry.message;
  line += '\n';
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

bool Log::Contains(std::string_view text) {
  const BoundedHistory<LogEntry>& h = State().history;
  for (std::size_t i = 0; i < h.size(); ++i)
    if (h[i].message.find(text) != std::string::npos) return true;
  return false;
}

void Log::Clear() { State().history.Clear(); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

void Log::SetFile(const std::filesystem::path& file, std::uintmax_t limitBytes) {
  LogFile& f = State().file;
  // Closing first also sets fd to -1, which is what makes an empty path stop file output.
  f.Close();
  f.path = file;
  f.limit = limitBytes;
  if (file.empty()) return;
  if (!f.Open()) {
    std::cerr << "[warning] log: cannot open " << file.string() << "; the log goes on without a file\n";
    f.path.clear();
  }
}

}  // namespace engine
