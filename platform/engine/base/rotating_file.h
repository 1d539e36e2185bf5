// A file that lines are appended to, kept short: once the next line would take
// it past its size limit it is renamed to "<name>.1" (replacing the older one)
// and a fresh file is started, so the two together never hold much more than
// twice the limit. The file is opened like every data file: never through a
// symbolic link, never waiting on a FIFO or a device (only a regular file is
// kept open), created and kept readable by the user only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Opens `file` for appending, creating it when missing: its descriptor, or -1
// with `error` set (errno's text, or "not a regular file").
int OpenRegularForAppending(const std::filesystem::path& file, std::string* error);

class RotatingFile {
 public:
  RotatingFile() = default;
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;
  ~RotatingFile() { Close(); }

  // False (with `error`) when the file cannot be opened; the file is then unset.
  bool Open(const std::filesystem::path& file, std::uintmax_t limitBytes, std::string* error);
  void Close();
  // Rotates first when a line of `bytes` would pass the limit. The descriptor
  // to write the line to, or -1 (with `error`) when the fresh file cannot be opened.
  int Prepare(std::size_t bytes, std::string* error);
  // Counts what a write appended.
  void Wrote(std::size_t bytes) { size_ += bytes; }
  bool open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }

 private:
  bool Reopen(std::string* error);

  std::filesystem::path path_;
  std::filesystem::path older_;
  std::uintmax_t limit_ = 0;
  std::uintmax_t size_ = 0;
  int fd_ = -1;
};

}  // namespace engine
