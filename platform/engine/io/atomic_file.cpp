#include "platform/engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

namespace engine {
namespace {

// TargetFor builds names from this mark and the count below, and IsTemporaryFileName takes them
// apart again; after a change, leftovers named the old way are no longer recognised.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kTemporaryRandomChars = 6;  // mkstemp's XXXXXX

#ifdef __EMSCRIPTEN__
// The browser's file system has no renameat2: the page runs one thread and its
// folder is its own, so a look before the rename is as good as the flag.
constexpr unsigned RENAME_NOREPLACE = 1;
int RenamePaths(const char* from, const char* to, unsigned flags) {
  struct stat st {};
  // lstat also sees a dangling link as a taken name. EEXIST is the value KeepAside waits for
  // before it tries the next name.
  if ((flags & RENAME_NOREPLACE) && ::lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from, to);
}
#else
int RenamePaths(const char* from, const char* to, unsigned flags) {
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}
#endif

// Reads errno, so it has to run before any close or unlink that could change it. It returns false
// so that a caller can report and fail in one statement.
bool Fail(std::string* error, const std::string& what, const std::filesystem::path& p) {
  if (error) *error = what + " " + p.string() + ": " + std::strerror(errno);
  return false;
}

// Drops the group's and others' access to an open data file.
void KeepToOwner(int fd, const struct stat& st) {
  // The mask keeps the owner's bits as they are: 0644 becomes 0600. A file already closed to
  // others costs no call, and a failed change does not stop the read or append.
  if (st.st_mode & 077) ::fchmod(fd, st.st_mode & 0700);
}

}  // namespace

FileCalls& DataFileCalls() {
  // One table for the whole process, handed out by reference, so a replaced entry holds for later
  // calls on every thread. It has no lock: replace entries only while no other thread uses them.
  static FileCalls calls{::read, ::write, ::fsync, RenamePaths};
  return calls;
}

std::string DataFileRead::Problem() const {
  switch (status) {
    case Status::Missing: return "is missing";
    case Status::NotRegular: return "is not a regular file";
    case Status::Failed: return std::string("cannot be read: ") + std::strerror(error);
    case Status::TooLarge: return "is larger than the limit of " + std::to_string(limitBytes >> 20) + " MiB";
    case Status::Whole: break;
  }
  return {};
}

DataFileRead ReadRegularFile(const std::filesystem::path& file, const ReadOptions& options) {
  DataFileRead result;
  const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (options.followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(file.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT) result.status = DataFileRead::Status::Missing;
    else if (errno == ELOOP || errno == ENXIO) result.status = DataFileRead::Status::NotRegular;
    else result = {DataFileRead::Status::Failed, {}, errno};
    return result;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0) {
    result = {DataFileRead::Status::Failed, {}, errno};
  } else if (!S_ISREG(st.st_mode)) {
    result.status = DataFileRead::Status::NotRegular;
  } else if (static_cast<std::uintmax_t>(st.st_size) > options.limitBytes) {
    result.status = DataFileRead::Status::TooLarge;
  } else {
    if (options.keepToOwner) KeepToOwner(fd, st);
    result.status = DataFileRead::Status::Whole;
    result.content.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 14];
    for (;;) {
      const ssize_t n = DataFileCalls().read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        result = {DataFileRead::Status::Failed, {}, errno};
        break;
      }
      if (result.content.size() + static_cast<size_t>(n) > options.limitBytes) {  // grew while being read
        result = {DataFileRead::Status::TooLarge, {}, 0};
        break;
      }
      result.content.append(buffer, static_cast<size_t>(n));
    }
  }
  result.limitBytes = options.limitBytes;
  ::close(fd);
  return result;
}

DataFileRead ReadDataFile(const std::filesystem::path& file) { return ReadRegularFile(file, {}); }

namespace {
// What writing one file needs besides its content: its folder and the name
// pattern of its temporary file. The game writes the same few files over and
// over, so these are formed once per file and kept, and a write forms no paths.
struct WriteTarget {
  std::filesystem::path file;
  std::filesystem::path folder;
  std::string pattern;
};

// Finds the file by its exact path text and, on a miss, overwrites the four slots in turn. The
// reference therefore holds only until the fourth later miss on the same thread. Two spellings of
// one path simply take two slots.
const WriteTarget& TargetFor(const std::filesystem::path& file) {
  thread_local std::array<WriteTarget, 4> targets;
  thread_local size_t replaced = 0;
  for (const WriteTarget& t : targets)
    if (!t.file.empty() && t.file.native() == file.native()) return t;
  WriteTarget& t = targets[replaced++ % targets.size()];
  t.file = file;
  // A bare file name has no parent path; "." keeps both the temporary file and the folder sync in
  // the current folder.
  t.folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  // For saves/a.json the pattern becomes saves/.a.json.tmp-XXXXXX. Staying in the same folder
  // keeps both names on one file system, without which rename would fail.
  std::string name(1, '.');
  name += file.filename().string();
  name += kTemporaryMark;
  name.append(kTemporaryRandomChars, 'X');
  t.pattern = (t.folder / name).string();
  return t;
}

// Fills `temp` (kept by the caller) with a fresh name from the pattern and creates that file.
int CreateTemporary(const WriteTarget& target, std::string& temp) {
  // mkostemp writes over the X's in place, so it gets a copy and the cached pattern stays usable.
  temp.assign(target.pattern);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd >= 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
  return fd;
}

}  // namespace

int CreateTemporaryFor(const std::filesystem::path& file, std::filesystem::path* temp) {
  std::string name;
  const int fd = CreateTemporary(TargetFor(file), name);
  if (fd >= 0) *temp = name;
  return fd;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error) {
  const FileCalls& calls = DataFileCalls();
  const WriteTarget& target = TargetFor(file);
  const std::filesystem::path& folder = target.folder;
  // A folder gone during play is not made again: the write fails and says so.
  thread_local std::string temp;
  const int fd = CreateTemporary(target, temp);
  if (fd < 0) return Fail(error, "cannot create a temporary file beside", file);
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = calls.write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (calls.fsync(fd) != 0) {
    Fail(error, "cannot flush", temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    Fail(error, "cannot close", temp);
    ::unlink(temp.c_str());
    return false;
  }
  if (calls.rename(temp.c_str(), file.c_str(), 0) != 0) {
    Fail(error, "cannot replace", file);
    ::unlink(temp.c_str());
    return false;
  }
  // Until the folder is synced the rename may be lost to a power cut: the new
  // content is only safe once this succeeds.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(error, "cannot open the folder to sync", folder);
  const bool synced = calls.fsync(dirFd) == 0;
  if (!synced) Fail(error, "cannot sync the folder", folder);
  ::close(dirFd);
  return synced;
}

// The line must bring its own newline. An interrupted write is not retried but reported as a
// failure, and the caller decides whether to try again.
bool AppendWholeLine(int fd, std::string_view line, std::string* error) {
  const off_t before = ::lseek(fd, 0, SEEK_END);
  const ssize_t n = DataFileCalls().write(fd, line.data(), line.size());
  if (n == static_cast<ssize_t>(line.size())) return true;
  if (n < 0) {
    *error = std::strerror(errno);
    return false;
  }
  *error = "short write";
  // With 100 bytes in the file and 20 of a 50-byte line written, the file is cut back to 100. That
  // length was taken before the write, so no other writer may append in between.
  if (n > 0 && before >= 0 && ::ftruncate(fd, before) != 0)
    *error += std::string(", not cut back: ") + std::strerror(errno);
  return false;
}

namespace {
// "<UTC time to the microsecond>-<6 random letters>": names made one after
// another sort in the order they were made, and two made at once differ.
std::string AsideStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char stamp[40];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
  std::snprintf(stamp + n, sizeof stamp - n, ".%06lldZ-", static_cast<long long>(micros));
  static std::mt19937 random(std::random_device{}());
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = stamp;
  for (int i = 0; i < 6; ++i) name += kLetters[random() % kLetters.size()];
  return name;
}

// Removes the oldest of the copies kept aside under `prefix`, so that at most kKeptAsideCopies stay.
void RemoveOldestAside(const std::filesystem::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
  }
  if (names.size() <= kKeptAsideCopies) return;
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i + kKeptAsideCopies < names.size(); ++i) ::unlink((folder / names[i]).c_str());
}
}  // namespace

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, const std::string& suffix,
                                               std::string* error) {
  const std::string prefix = file.filename().string() + suffix + "-";
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  constexpr int kTries = 8;  // a name taken twice in a row is all but impossible
  for (int attempt = 0; attempt < kTries; ++attempt) {
    std::filesystem::path aside = folder / (prefix + AsideStamp());
    if (DataFileCalls().rename(file.c_str(), aside.c_str(), RENAME_NOREPLACE) == 0) {
      RemoveOldestAside(folder, prefix);
      return aside;
    }
    if (errno != EEXIST) break;
  }
  Fail(error, "cannot move aside", file);
  return std::nullopt;
}

bool IsTemporaryFileName(const std::string& name) {
  // The tail is 5 + 6 = 11 characters, so the shortest match has 13: the dot, one character of
  // name and the tail. In ".a.json.tmp-Ab12Cd" the mark is found at 18 - 11 = 7.
  const size_t tail = kTemporaryMark.size() + kTemporaryRandomChars;
  if (name.size() < 2 + tail || name[0] != '.') return false;
  const size_t mark = name.size() - tail;
  if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) return false;
  for (size_t i = mark + kTemporaryMark.size(); i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// A write still under way has a file of this same form, so call this only while nothing is being
// written to the folder.
int RemoveStaleTemporaries(const std::filesystem::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTemporaryFileName(it->path().filename().string())) continue;
    std::error_code typeError;
    // symlink_status looks at the entry itself, so a link with a matching name is left alone even
    // when it points to a regular file.
    if (it->symlink_status(typeError).type() != std::filesystem::file_type::regular) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  DataFileRead read = ReadRegularFile(file, {.followLinks = true, .keepToOwner = false});
  if (read.status != DataFileRead::Status::Whole) return std::nullopt;
  return std::move(read.content);
}

}  // namespace engine
