#include "platform/engine/base/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {
namespace {
struct LogState {
  std::vector<LogEntry> entries;
  bool echo = true;
  std::ofstream file;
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

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  s.entries.push_back({level, std::string(message)});
  if (s.echo) std::cerr << "[" << LevelName(level) << "] " << message << '\n';
  if (s.file.is_open()) s.file << "[" << LevelName(level) << "] " << message << std::endl;
}

const std::vector<LogEntry>& Log::Entries() { return State().entries; }

bool Log::Contains(std::string_view text) {
  for (const LogEntry& e : State().entries)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

void Log::Clear() { State().entries.clear(); }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }

void Log::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (!file.empty()) s.file.open(file, std::ios::app);
}

}  // namespace engine
