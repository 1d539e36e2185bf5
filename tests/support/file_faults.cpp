#include "tests/support/file_faults.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

ssize_t FileFaults::ReadFailsWithIoError(int, void*, size_t) {
  errno = EIO;
  return -1;
}

int FileFaults::FolderSyncFails(int fd) {
  struct stat st{};
  // Only folders fail; other descriptors are really synced.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}

int FileFaults::MoveAsideFails(const char* from, const char* to, unsigned flags) {
  // Only moves that refuse to overwrite fail; others go through.
  if (flags & RENAME_NOREPLACE) {
    errno = EIO;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

bool EndsWithin(std::chrono::milliseconds limit, const std::function<bool()>& body) {
  const pid_t child = ::fork();
  // The child leaves by _exit, skipping the exit handlers and buffered output copied from the
  // parent.
  if (child == 0) ::_exit(body() ? 0 : 1);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    // A late child is killed and then reaped, so no zombie remains.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
