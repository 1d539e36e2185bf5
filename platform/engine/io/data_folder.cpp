/*
 * Makes the data folder ready in a fixed order: create, open, check owner and mode, lock, close to
 * others, probe, clean up. The ownership and sharing checks come before the lock file is touched,
 * and the mode change and the removal of temporaries come after the lock is held. Failures leave
 * through Refuse() as DataError, with Descriptor closing what is open on the way out. On success
 * the lock's descriptor passes to the returned DataFolderLock, whose life is the lock's life.
 */
#include "platform/engine/io/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"

namespace engine {
namespace {

[[noreturn]] void Refuse(const std::filesystem::path& folder, const std::string& why) {
  throw DataError("data folder " + folder.string() + " " + why);
}

std::string LastError() { return std::strerror(errno); }

// Closes a descriptor when the scope ends, unless released.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Release() {
    const int kept = fd;
    fd = -1;
    return kept;
  }
};

// The folder itself, never a link's target.
int OpenFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) return fd;
  // Saved because lstat may overwrite errno; it is put back before LastError() reads it.
  const int error = errno;
  struct stat st{};
  if (::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
    Refuse(folder, "is a symbolic link; give the folder itself");
  if (error == ENOTDIR) Refuse(folder, "is not a folder");
  errno = error;
  Refuse(folder, "cannot be reached: " + LastError());
}

// Opens (creating when missing) the lock file and takes the lock without waiting.
int LockFolder(const std::filesystem::path& folder, int folderFd) {
  // Opened relative to the folder's descriptor, so the lock lands in the folder that was checked
  // even if its path now leads elsewhere.
  Descriptor lock{::openat(folderFd, kDataFolderLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)};
  if (lock.fd < 0) {
    if (errno == ELOOP || errno == ENXIO) Refuse(folder, std::string("has a ") + kDataFolderLockName + " that is not a regular file");
    Refuse(folder, "cannot be written in: " + LastError());
  }
  struct stat st{};
  if (::fstat(lock.fd, &st) != 0 || !S_ISREG(st.st_mode))
    Refuse(folder, std::string("has a ") + kDataFolderLockName + " that is not a regular file");
#ifndef __EMSCRIPTEN__  // the page's folder is one tab's own: the page holds it (web/persistent_storage.js)
  // The lock belongs to this open file, so even a second open within the same process is refused.
  if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) Refuse(folder, "is in use by another game; close it first, or give another folder");
    Refuse(folder, "cannot be locked: " + LastError());
  }
#endif
  // Without the release, the destructor would close the descriptor and drop the lock on return.
  return lock.Release();
}

}  // namespace

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
  // EEXIST is accepted for anything already there; OpenFolder() then decides whether it is a real
  // folder.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Refuse(folder, "cannot be created: " + LastError());
  Descriptor dir{OpenFolder(folder)};
  struct stat st{};
  if (::fstat(dir.fd, &st) != 0) Refuse(folder, "cannot be reached: " + LastError());
  if (st.st_uid != ::geteuid()) Refuse(folder, "belongs to another user");
  // Mode 1777 is refused here, while 0777 without the sticky bit passes and is narrowed below.
  if ((st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH)) Refuse(folder, "is shared with other users");

  DataFolderLock lock(LockFolder(folder, dir.fd));
  // Only the owner's bits are kept: 0755 has 055 set for others, so it becomes 0700.
  if ((st.st_mode & 077) && ::fchmod(dir.fd, st.st_mode & 0700) != 0)
    Refuse(folder, "cannot be closed to other users: " + LastError());

  // An existing lock file can be opened even where new files cannot be made, so creating one is
  // tried separately.
  std::filesystem::path probe;
  const int fd = CreateTemporaryFor(folder / "write-probe", &probe);
  if (fd < 0) Refuse(folder, "cannot be written in: " + LastError());
  ::close(fd);
  ::unlink(probe.c_str());

  if (const int removed = RemoveStaleTemporaries(folder))
    Log::Info("removed " + std::to_string(removed) + " temporary files of interrupted writes from " + folder.string());
  return lock;
}

}  // namespace engine
