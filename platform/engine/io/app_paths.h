// Application paths: the identifier and the data folder. The folder is, in
// order: an explicit override (--data-dir, tests), $SNIPER_DATA_DIR,
// $XDG_DATA_HOME/<identifier>, ~/.local/share/<identifier>, and with neither
// XDG_DATA_HOME nor HOME, <temporary folder>/<identifier>, which the start
// accepts only when this user owns it (see data_folder.h).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

inline constexpr const char* kApplicationIdentifier = "com.vuskel.sniper";

struct AppPaths {
  std::string identifier = kApplicationIdentifier;
  std::filesystem::path dataFolder;

  // Resolves the data folder from the override (empty: none) and the environment.
  static AppPaths Resolve(const std::filesystem::path& overrideFolder = {});
};

}  // namespace engine
