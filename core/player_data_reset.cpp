#include "core/player_data_reset.h"

#include <string>

#include "core/data_manager.h"
#include "core/sniper_constants.h"
#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"

namespace {
namespace fs = std::filesystem;

void Remove(const fs::path& file, std::vector<fs::path>& left, bool& removed) {
  std::error_code ec;
  if (fs::remove(file, ec) || !ec || ec == std::errc::no_such_file_or_directory) return;
  engine::Log::Error("clear data: cannot remove " + file.string() + ": " + ec.message());
  left.push_back(file);
  removed = false;
}

// Removes `base` and every "<base>.<anything>" beside it; false when one stays.
// `base` itself is removed by its name, not only as the folder lists it: the
// browser's in-memory folder may leave a file replaced by a rename out of its
// listing while the name still opens it.
bool RemoveWithCompanions(const fs::path& base, std::vector<fs::path>& left) {
  bool removed = true;
  Remove(base, left, removed);
  const std::string name = base.filename().string();
  std::error_code ec;
  fs::directory_iterator entries(base.parent_path(), ec);
  if (ec) {
    engine::Log::Error("clear data: cannot list " + base.parent_path().string() + ": " + ec.message());
    left.push_back(base.parent_path());
    return false;
  }
  for (const fs::directory_entry& entry : entries) {
    const std::string found = entry.path().filename().string();
    if (found.rfind(name + ".", 0) == 0) Remove(entry.path(), left, removed);
  }
  return removed;
}
}  // namespace

std::vector<fs::path> ClearPlayerData(engine::Runtime& runtime) {
  std::vector<fs::path> left;
  const fs::path folder = runtime.paths().dataFolder;

  // The log lets go of its file while it is removed, then starts a fresh one.
  const fs::path logFile = folder / engine::kLogFileName;
  const bool logging = engine::Log::File() == logFile;
  if (logging) engine::Log::SetFile({});
  RemoveWithCompanions(logFile, left);
  if (logging) engine::Log::SetFile(logFile);

  if (auto* analytics = dynamic_cast<engine::LocalAnalytics*>(&engine::Analytics(runtime))) {
    analytics->CloseFile();
    RemoveWithCompanions(analytics->file(), left);
    analytics->OpenFile();
  }

  // Emptied in place rather than read again: nothing of the old file can come back.
  if (RemoveWithCompanions(runtime.preferences().file(), left)) runtime.preferences().DeleteAll();

  DataManager* data = DataManager::Instance();
  if (RemoveWithCompanions(SniperConstants::dataFilepath(runtime.paths()), left) && data) data->StartAfresh();

  if (left.empty()) engine::Log::Info("clear data: the save, preferences, analytics and log were removed");
  return left;
}
