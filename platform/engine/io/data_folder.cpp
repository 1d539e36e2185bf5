/*
 * Makes the data folder usable or throws through Refuse at the first check that fails. The order
 * matters: the folder is created, then its type, owner and sharing are checked, and only then are
 * its rights changed, a file tried in it and leftovers deleted.
 */
#include "platform/engine/io/data_folder.h"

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

}  // namespace

void PrepareDataFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  // Errors here are dropped because the mkdir below fails too and reports the cause. Only the last
  // folder is made with 0700, from its first moment.
  if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) Refuse(folder, "cannot be created: " + LastError());
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) Refuse(folder, "cannot be reached: " + LastError());
  if (!S_ISDIR(st.st_mode)) Refuse(folder, "is not a folder");
  if (st.st_uid != ::geteuid()) Refuse(folder, "belongs to another user");
  // Root owns the system's temporary folder and so passes the owner check; without this line the
  // chmod below would turn its 1777 into 0700 and lock everyone else out.
  if ((st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH)) Refuse(folder, "is shared with other users");
  if ((st.st_mode & 077) && ::chmod(folder.c_str(), st.st_mode & 0700) != 0)
    Refuse(folder, "cannot be closed to other users: " + LastError());

  std::filesystem::path probe;
  // Mode bits do not reveal a read-only or full disk, so a real file is made. It carries a
  // temporary name, so a crash before its removal leaves something the next start clears.
  const int fd = CreateTemporaryFor(folder / "write-probe", &probe);
  if (fd < 0) Refuse(folder, "cannot be written in: " + LastError());
  ::close(fd);
  ::unlink(probe.c_str());

  if (const int removed = RemoveStaleTemporaries(folder))
    Log::Info("removed " + std::to_string(removed) + " temporary files of interrupted writes from " + folder.string());
}

}  // namespace engine
