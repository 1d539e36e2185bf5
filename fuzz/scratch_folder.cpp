/*
 * Makes one uniquely named temporary folder per process, held by a function-local static, so the
 * first call creates it and static destruction removes it.
 */
#include "fuzz/scratch_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace {

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sniper-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the buffer holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
  }
  ~Folder() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Folder folder;
  return folder.path();
}
