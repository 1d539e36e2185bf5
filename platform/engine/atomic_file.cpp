/*
 * Replaces a file through a temporary sibling and reads files back whole. WriteFileAtomically
 * writes, flushes and closes the temporary file before renaming it; each failure after its
 * creation removes it and returns false.
 */
#include "platform/engine/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Reads errno, so call it before close or unlink, which may change it.
bool Fail(std::string* error, const std::string& what, const std::filesystem::path& p) {
  if (error) *error = what + " " + p.string() + ": " + std::strerror(errno);
  return false;
}
}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  // An error here is not reported at once; it surfaces when mkstemp fails.
  std::filesystem::create_directories(folder, ec);
  // For "a/b.txt" this is "a/.b.txt.tmp-XXXXXX"; mkstemp fills in the Xs in place. Staying in one
  // folder lets rename work without crossing file systems.
  std::string pattern = (folder / ("." + file.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return Fail(error, "cannot create a temporary file beside", file);
  const std::filesystem::path temp = pattern;
  fchmod(fd, S_IRUSR | S_IWUSR);
  size_t written = 0;
  // write may take only part of the data, so the loop resumes at the offset reached.
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(error, "cannot write", temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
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
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    Fail(error, "cannot replace", file);
    ::unlink(temp.c_str());
    return false;
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file yields an empty string, not nullopt.
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

}  // namespace engine
