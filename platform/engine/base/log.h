// The debug log: messages with a level, the newest kept in memory (tests read
// them) in a bounded history whose strings are reused, written to a file when
// one is set, and to standard error: warnings and errors always, information
// lines only when verbose. Main thread only.
//
// The file is kept short: once it passes its size limit it is renamed to
// "<name>.1" (replacing the older one) and a fresh file is started, so the two
// together never hold much more than twice the limit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

inline constexpr std::uintmax_t kLogFileLimitBytes = 1024 * 1024;
// The log's file in the data folder.
inline constexpr const char* kLogFileName = "sniper.log";
// How many of the newest messages the in-memory history keeps.
inline constexpr std::size_t kLogHistoryEntries = 1024;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // The message joined from `parts`, formed in the log's kept text.
  static void Info(std::initializer_list<std::string_view> parts);
  static void Write(LogLevel level, std::initializer_list<std::string_view> parts);

  // A copy of the kept history, oldest first.
  static std::vector<LogEntry> Entries();
  // True when some kept message contains `text`.
  static bool Contains(std::string_view text);
  static void Clear();
  // False silences standard error altogether (tests, benchmarks).
  static void SetEchoToStderr(bool echo);
  // True also sends information lines to standard error.
  static void SetVerbose(bool verbose);
  // Appends every later message to `file` (created readable by the user only),
  // rotating it past `limitBytes`; an empty path stops it. A file that cannot
  // be opened is reported on standard error and the log goes on without it.
  static void SetFile(const std::filesystem::path& file, std::uintmax_t limitBytes = kLogFileLimitBytes);
  // The file messages go to; empty when none.
  static std::filesystem::path File();
};

}  // namespace engine
