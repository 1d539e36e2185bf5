/*
 * Counts the write, fsync and rename calls made through engine::DataFileCalls and kills the
 * process at the one a plan names. Constructing a CrashPoints saves the current calls and installs
 * its own; the destructor puts the saved ones back. Its functions count a call, then pass it on,
 * except that writes to analytics.jsonl go through uncounted. Without a plan nothing is killed.
 */
#include "crash_points.h"

#include <signal.h>
#include <unistd.h>

#include <cassert>
#include <filesystem>

namespace {

CrashPoints* g_active = nullptr;  // the calls are plain function pointers; one CrashPoints at a time

// SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up.
void KillSelf() { ::kill(::getpid(), SIGKILL); }

bool IsAnalyticsFile(int fd) {
  std::error_code ec;
  const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  return !ec && target.filename() == "analytics.jsonl";
}

}  // namespace

CrashPoints::CrashPoints(std::optional<KillPlan> plan) : system_(engine::DataFileCalls()), plan_(plan) {
  assert(!g_active && "one CrashPoints at a time");
  g_active = this;
  engine::DataFileCalls().write = Write;
  engine::DataFileCalls().fsync = Fsync;
  engine::DataFileCalls().rename = Rename;
}

CrashPoints::~CrashPoints() {
  engine::DataFileCalls() = system_;
  g_active = nullptr;
}

bool CrashPoints::Reach() {
  ++reached_;
  // Points count from 1, as the counter goes up before the comparison.
  return plan_ && plan_->point == reached_;
}

ssize_t CrashPoints::Write(int fd, const void* buffer, size_t size) {
  CrashPoints& self = *g_active;
  if (IsAnalyticsFile(fd)) return self.system_.write(fd, buffer, size);
  const bool here = self.Reach();
  if (here && self.plan_->moment == KillMoment::MidWrite) {
    // Leaves a torn file: of 101 bytes, 50 are written.
    self.system_.write(fd, buffer, size / 2);
    KillSelf();
  }
  if (here && self.plan_->moment == KillMoment::BeforeCall) KillSelf();
  const ssize_t written = self.system_.write(fd, buffer, size);
  if (here) KillSelf();
  return written;
}

int CrashPoints::Fsync(int fd) {
  CrashPoints& self = *g_active;
  const bool here = self.Reach();
  // An fsync has no middle, so MidWrite acts like BeforeCall here.
  if (here && self.plan_->moment != KillMoment::AfterCall) KillSelf();
  const int result = self.system_.fsync(fd);
  if (here) KillSelf();
  return result;
}

int CrashPoints::Rename(const char* from, const char* to, unsigned flags) {
  CrashPoints& self = *g_active;
  const bool here = self.Reach();
  if (here && self.plan_->moment != KillMoment::AfterCall) KillSelf();
  const int result = self.system_.rename(from, to, flags);
  if (result == 0 && flags == 0)
    self.replacements_[std::filesystem::path(to).filename().string()].push_back(
        engine::ReadWholeFile(to).value_or(""));
  if (here) KillSelf();
  return result;
}
