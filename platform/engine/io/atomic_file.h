// Files in the data folder. A read never follows a symbolic link nor waits on
// a FIFO or a device, and says why a file could not be read. A file is
// replaced atomically (a temporary ".<name>.tmp-XXXXXX" in the same folder,
// fsync, rename over the old one, fsync of the folder), so a crash leaves the
// old content or the new, never a torn or empty file. A write that fails
// leaves the old file, except when only the folder sync fails: the new content
// is then in place but may not outlive a power cut, and the write still counts
// as failed. A write into a folder that is gone fails: the folder is not made
// again. An appended line is written whole or not at all. Files read, written
// or appended here are left readable by the user only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The system calls the data files go through. Tests replace one to make it
// fail the way a full disk or a failing device does; the rest of the program
// keeps the defaults.
struct FileCalls {
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*write)(int fd, const void* buffer, size_t size);
  int (*fsync)(int fd);
  // renameat2(2) on paths: flags 0 replaces the target, RENAME_NOREPLACE does not.
  int (*rename)(const char* from, const char* to, unsigned flags);
};
FileCalls& DataFileCalls();

// The largest file read whole unless a reader sets its own limit.
inline constexpr std::uintmax_t kReadLimitBytes = std::uintmax_t{64} << 20;

struct DataFileRead {
  enum class Status { Missing, NotRegular, Failed, TooLarge, Whole };
  Status status = Status::Missing;
  std::string content;  // when Whole
  int error = 0;        // errno, when Failed
  std::uintmax_t limitBytes = kReadLimitBytes;

  // What kept the file from being read ("is not a regular file", "cannot be read: ...").
  std::string Problem() const;
};

struct ReadOptions {
  bool followLinks = false;  // a file the user names may be a link; a data file may not
  bool keepToOwner = true;   // a data file is closed to the group and others as it is read
  std::uintmax_t limitBytes = kReadLimitBytes;
};

// Reads a regular file whole. A FIFO, device or folder in its place (or a
// symbolic link, unless followed) is NotRegular, a file past the limit
// TooLarge, a read that fails Failed with its errno; only a Whole read has content.
DataFileRead ReadRegularFile(const std::filesystem::path& file, const ReadOptions& options);
// A file of the data folder: ReadRegularFile with the default options.
DataFileRead ReadDataFile(const std::filesystem::path& file);

// Creates an empty temporary file for `file` in the same folder, named as
// RemoveStaleTemporaries knows it; its descriptor (and `temp`), or -1 with errno.
int CreateTemporaryFor(const std::filesystem::path& file, std::filesystem::path* temp);

// True on success; on failure `error` (when given) says what failed and why.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error = nullptr);

// Appends `line` with one write to a file opened for appending (engine::RotatingFile); a short write is cut back off the file, so
// no partial line stays. False with `error` when the line was not written.
bool AppendWholeLine(int fd, std::string_view line, std::string* error);

// How many damaged copies of one file are kept aside; older ones are removed.
inline constexpr size_t kKeptAsideCopies = 10;
// Moves a damaged file aside to <file><suffix>-<UTC time>-<random letters>,
// never replacing a file, and removes the oldest such copies past
// kKeptAsideCopies. The new path, or nothing (with `error`) when the file
// could not be moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, const std::string& suffix,
                                               std::string* error);

// True for a name of the form CreateTemporaryFor gives: ".<name>.tmp-XXXXXX".
bool IsTemporaryFileName(const std::string& name);
// Removes from `folder` the regular files named like the temporary files of
// WriteFileAtomically, which only an interrupted write leaves; how many.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// The whole file (a link followed), or nothing when ReadRegularFile could not read it.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
