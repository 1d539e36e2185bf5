/*
 * Appends to a file and swaps it for a fresh one when the next line would not fit. Open and
 * Prepare both go through Reopen, which sets the descriptor and byte count. Callers write to the
 * descriptor from Prepare, then report the bytes through Wrote.
 */
#include "platform/engine/base/rotating_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

int OpenRegularForAppending(const std::filesystem::path& file, std::string* error) {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of waiting for one.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = errno == ELOOP || errno == ENXIO ? "not a regular file" : std::strerror(errno);
    return -1;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "not a regular file";
    ::close(fd);
    return -1;
  }
  // The mode passed to open only affects a newly created file; an existing 0644 one becomes 0600
  // here.
  if (st.st_mode & 077) ::fchmod(fd, st.st_mode & 0700);
  return fd;
}

bool RotatingFile::Open(const std::filesystem::path& file, std::uintmax_t limitBytes, std::string* error) {
  Close();
  path_ = file;
  older_ = file;
  older_ += ".1";
  limit_ = limitBytes;
  return Reopen(error);
}

void RotatingFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RotatingFile::Reopen(std::string* error) {
  fd_ = OpenRegularForAppending(path_, error);
  struct stat st{};
  if (fd_ < 0) {
    // Later Prepare calls then return -1 and leave `error` untouched.
    path_.clear();
    return false;
  }
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  return true;
}

int RotatingFile::Prepare(std::size_t bytes, std::string* error) {
  if (fd_ < 0) return -1;
  // With limit 100 and size 90, 10 more bytes fit and 11 rotate; an empty file accepts even an
  // oversized line.
  if (size_ > 0 && size_ + bytes > limit_) {
    Close();
    std::rename(path_.c_str(), older_.c_str());  // a rename replaces a link in the way, never its target
    if (!Reopen(error)) return -1;
  }
  return fd_;
}

}  // namespace engine
