// The content folder: where the game's data (levels, guns, texts, resources)
// is read from. The first of these that is given wins:
//   an explicit folder (--content-dir), $SNIPER_CONTENT_DIR,
//   beside the executable: <bin>/../share/sniper/content (an install), or in a
//   build tree (the nearest folder above the executable holding CMakeCache.txt)
//   its share/sniper/content, which the build links to the source's content/.
// An explicit folder or the variable (unless empty) is the only one tried
// when given. A
// folder is usable when it is a directory whose game.json and settings.json
// can be read. The browser build's content is always /content.
//
// UseContentFolder() sets the process's folder (the program's start does, after
// FindContentFolder); ContentFolder() returns it, searching the defaults on
// first use when nothing was set, and throws ContentFolderMissing, naming the
// paths tried, when none is usable.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ContentFolderSearch {
  std::optional<std::filesystem::path> found;
  // Every path looked at, with why it was not used ("missing", ...), in order.
  std::vector<std::pair<std::filesystem::path, std::string>> rejected;

  // "no content folder: tried A (missing), B (game.json cannot be read)".
  std::string Describe() const;
};

struct ContentFolderMissing : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Searches from the explicit folder (empty: none), the environment variable's
// value (null or empty: unset) and the executable's path.
ContentFolderSearch FindContentFolder(const std::filesystem::path& explicitFolder, const char* environmentValue,
                                      const std::filesystem::path& executable);
// The same from this process's environment and executable.
ContentFolderSearch FindContentFolder(const std::filesystem::path& explicitFolder);

// This process's executable (empty when the system does not say).
std::filesystem::path ExecutablePath();

void UseContentFolder(std::filesystem::path folder);
const std::filesystem::path& ContentFolder();

}  // namespace engine
