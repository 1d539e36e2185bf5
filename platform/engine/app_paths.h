// Application paths: the identifier and the data folder. The folder is, in
// order: an explicit override (--data-dir, tests), $SNIPER_DATA_DIR,
// $XDG_DATA_HOME/<identifier>, ~/.local/share/<identifier>.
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
  // Creates the data folder (readable by the user only) when missing; false when it cannot.
  bool EnsureDataFolder() const;
};

}  // namespace engine
