// The data folder, made ready at start before anything in it is read or
// written. A missing folder is created for the user only. The folder is
// refused when it is a symbolic link, is not a folder, belongs to another user,
// is shared (writable by others with the sticky bit, as the system's temporary
// folder is), is in use by another game, or cannot be written in (a probe file
// is made and removed); a folder the group or others can reach is closed to
// them.
//
// A game holds the folder for its whole run: an advisory lock (flock) on the
// lock file ".lock" in it, opened without following a link. A second game on
// the same folder is refused before it changes anything there. Temporary files
// that interrupted writes left behind are removed only once the lock is held,
// so a game never removes another's write in flight.
#pragma once

#include <filesystem>

namespace engine {

inline constexpr const char* kDataFolderLockName = ".lock";

// The held lock of a data folder; released when destroyed (or when the process ends).
class DataFolderLock {
 public:
  DataFolderLock() = default;
  explicit DataFolderLock(int fd) : fd_(fd) {}
  DataFolderLock(DataFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Throws DataError naming the folder and what is wrong with it.
[[nodiscard]] DataFolderLock PrepareDataFolder(const std::filesystem::path& folder);

}  // namespace engine
