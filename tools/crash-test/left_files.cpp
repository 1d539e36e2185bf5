/*
 * Takes a snapshot of a data folder from the files alone, for comparing its state before and after
 * a kill. Read keeps the raw contents and counts temporary files; UnlockedLevels and Coins decode
 * those contents only when asked, so a torn file can still be compared byte for byte.
 */
#include "left_files.h"

#include "core/game_save_data.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/app_paths.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"

namespace fs = std::filesystem;

namespace {
std::optional<std::string> Content(const fs::path& file) {
  std::error_code ec;
  // The link itself is tested, not its target, so a dangling link counts as present and is not
  // taken for a missing file.
  if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
  return engine::ReadWholeFile(file).value_or("<unreadable>");
}
}  // namespace

fs::path LeftFiles::SavePath(const fs::path& folder) {
  return SniperConstants::dataFilepath({engine::kApplicationIdentifier, folder});
}

fs::path LeftFiles::PreferencesPath(const fs::path& folder) { return folder / "preferences.json"; }

LeftFiles LeftFiles::Read(const fs::path& folder) {
  LeftFiles left;
  left.save = Content(SavePath(folder));
  left.preferences = Content(PreferencesPath(folder));
  for (const auto& entry : fs::directory_iterator(folder))
    left.temporaries += engine::IsTemporaryFileName(entry.path().filename().string());
  return left;
}

int LeftFiles::UnlockedLevels() const {
  const auto decoded = save ? DecodeGameSaveData(*save, nullptr) : std::nullopt;
  return decoded ? decoded->totalLevelsUnlocked : 1;
}

int LeftFiles::Coins() const {
  if (!preferences) return 0;
  // Exceptions are off: text that does not parse gives a value that is no object, hence 0 coins.
  const engine::Json doc = engine::Json::parse(*preferences, nullptr, false);
  if (!doc.is_object() || !doc.contains(SniperConstants::coins)) return 0;
  const engine::Json value = doc[SniperConstants::coins].value("value", engine::Json());
  return value.is_number_integer() ? value.get<int>() : 0;
}
