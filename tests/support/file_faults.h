// Faults of the data files, made through the system calls they go through
// (engine::DataFileCalls), so they hold whether the tests run as root or not:
// a replaced call for the life of a FileFaults, and the failing calls tests
// put in place. Also a guard for steps that must not hang.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

#include "platform/engine/io/atomic_file.h"

class FileFaults {
 public:
  FileFaults() : saved_(engine::DataFileCalls()) {}
  ~FileFaults() { engine::DataFileCalls() = saved_; }
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  engine::FileCalls& calls() { return engine::DataFileCalls(); }

  // A failing device: every read gives EIO.
  static ssize_t ReadFailsWithIoError(int fd, void* buffer, size_t size);
  // Files sync, folders do not (EIO), as after a failing directory sync.
  static int FolderSyncFails(int fd);
  // A move that must not replace a file fails (EIO); other renames work.
  static int MoveAsideFails(const char* from, const char* to, unsigned flags);

 private:
  engine::FileCalls saved_;
};

// Runs `body` in a child process and waits at most `limit` for it: true when it
// returned true in time; a child still running then is killed.
bool EndsWithin(std::chrono::milliseconds limit, const std::function<bool()>& body);
