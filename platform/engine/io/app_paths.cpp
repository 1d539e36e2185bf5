/*
 * Picks the data folder from the first source that is set and returns only its path; nothing is
 * created or checked here, which is left to PrepareDataFolder.
 */
#include "platform/engine/io/app_paths.h"

#include <cstdlib>

namespace engine {

AppPaths AppPaths::Resolve(const std::filesystem::path& overrideFolder) {
  AppPaths paths;
  // A variable that is set but empty counts as unset, so the search moves on to the next source.
  if (!overrideFolder.empty()) {
    paths.dataFolder = overrideFolder;
  } else if (const char* env = std::getenv("SNIPER_DATA_DIR"); env && *env) {
    paths.dataFolder = env;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    paths.dataFolder = std::filesystem::path(xdg) / paths.identifier;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    paths.dataFolder = std::filesystem::path(home) / ".local" / "share" / paths.identifier;
  } else {
    paths.dataFolder = std::filesystem::temp_directory_path() / paths.identifier;
  }
  return paths;
}

}  // namespace engine
