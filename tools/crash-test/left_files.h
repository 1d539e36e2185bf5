// What a data folder holds when a run has been killed: the save and
// preferences files as they stand, what they say (unlocked levels, coins) and
// how many temporary files of interrupted writes lie beside them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct LeftFiles {
  std::optional<std::string> save;  // the content, when the file is there
  std::optional<std::string> preferences;
  int temporaries = 0;

  static LeftFiles Read(const std::filesystem::path& folder);
  static std::filesystem::path SavePath(const std::filesystem::path& folder);
  static std::filesystem::path PreferencesPath(const std::filesystem::path& folder);

  // The save's unlocked-level count; 1, as on a first launch, when there is no save or it does not decode.
  int UnlockedLevels() const;
  // The "coins" preference; 0 when absent.
  int Coins() const;
};
