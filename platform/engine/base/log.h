// The debug log: messages with a level, kept in memory (tests read them) and
// written to standard error, and to a file when one is set. Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  static const std::vector<LogEntry>& Entries();
  // True when some message contains `text`.
  static bool Contains(std::string_view text);
  static void Clear();
  static void SetEchoToStderr(bool echo);
  // Appends every later message to `file`; an empty path stops it.
  static void SetFile(const std::filesystem::path& file);
};

}  // namespace engine
