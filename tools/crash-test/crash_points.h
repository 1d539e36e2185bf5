// The points at which a run can be killed: each write, fsync and rename that
// the save and preferences files go through (engine::DataFileCalls; appends to
// the analytics file are not among them). While a CrashPoints lives it counts
// the points reached, records every content a file is replaced with and, with
// a plan, kills its own process with SIGKILL at the planned point.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/io/atomic_file.h"

// MidWrite: once half of a write is done; at a point that is not a write, as BeforeCall.
enum class KillMoment { BeforeCall, AfterCall, MidWrite };

struct KillPlan {
  int point = 1;  // 1-based, in the order reached
  KillMoment moment = KillMoment::BeforeCall;
};

class CrashPoints {
 public:
  explicit CrashPoints(std::optional<KillPlan> plan = std::nullopt);
  ~CrashPoints();
  CrashPoints(const CrashPoints&) = delete;
  CrashPoints& operator=(const CrashPoints&) = delete;

  int reached() const { return reached_; }
  // Each content a file was replaced with, by file name, in order.
  const std::map<std::string, std::vector<std::string>>& replacements() const { return replacements_; }

 private:
  static ssize_t Write(int fd, const void* buffer, size_t size);
  static int Fsync(int fd);
  static int Rename(const char* from, const char* to, unsigned flags);
  // Counts a point; true when it is the planned one.
  bool Reach();

  engine::FileCalls system_;
  std::optional<KillPlan> plan_;
  int reached_ = 0;
  std::map<std::string, std::vector<std::string>> replacements_;
};
