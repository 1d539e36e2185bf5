// Names the game keeps in its files: the save file's name and path, the
// preference keys and the per-gun upgrade entry names.
#pragma once

#include <string>

#include "platform/engine/io/app_paths.h"

struct SniperConstants {
  static constexpr const char* savefileName = "dataFile.txt";
  static constexpr const char* gun = "gun_";
  static constexpr const char* gunSelected = "gunSelected_";
  static constexpr const char* coins = "coins";
  static constexpr const char* totalLevelsUnlocked = "total_levels_unlocked";
  static constexpr const char* ammoUpdate = "ammoUpdate";
  static constexpr const char* scope = "scopeUpdate";
  static constexpr const char* muzzleUpdate = "muzzleUpdate";
  static constexpr const char* magzineUpdate = "magzineUpdate";
  static constexpr const char* rateUS = "rate_us";

  // The data folder, "/", the application identifier, then the file name, with
  // no separator between the last two (files already saved rely on that name).
  static std::string dataFilepath();
  // The same for any application paths (another run's data folder).
  static std::string dataFilepath(const engine::AppPaths& paths);
  // The same path formed in `into` (kept by the caller, so that its room is reused).
  static void dataFilepath(const engine::AppPaths& paths, std::string& into);
};

// Preference keys written as literals by their screens.
namespace PreferenceKeys {
inline constexpr const char* Sound = "Sound";
inline constexpr const char* welcome = "welcome";
inline constexpr const char* TermsShown = "TermsShown";
inline constexpr const char* userConsent = "userConsent";
inline constexpr const char* gun0 = "gun_0";
inline constexpr const char* level0 = "level_0";
}  // namespace PreferenceKeys
