#include "core/player_data_reset.h"

#include <string>

#include "core/data_manager.h"
#include "core/sniper_constants.h"
#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"

namespace {
namespace fs = std::filesystem;

// Removes `base` and every "<base>.<anything>" beside it; false when one stays.
bool RemoveWithCompanions(const fs::path& base, std::vector<fs::path>& left) {
  const std::string name = base.filename().string();
  std::error_code ec;
  fs::directory_iterator entries(base.parent_path(), ec);
  if (ec) {
    engine::Log::Error("clear data: cannot list " + base.parent_path().string() + ": " + ec.message());
    left.push_back(base);
    return false;
  }
  bool removed = true;
  for (const fs::directory_entry& entry : entries) {
    const std::string found = entry.path().filename().string();
    if (found != name && found.rfind(name + ".", 0) != 0) continue;
    if (!fs::remove(entry.path(), ec) && ec) {
      engine::Log::Error("clear data: cannot remove " + entry.path().string() + ": " + ec.message());
      left.push_back(entry.path());
      removed = false;
    }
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

  const fs::path preferencesFile = runtime.preferences().file();
  if (RemoveWithCompanions(preferencesFile, left)) runtime.preferences() = engine::Preferences(preferencesFile);

  DataManager* data = DataManager::Instance();
  if (RemoveWithCompanions(SniperConstants::dataFilepath(runtime.paths()), left) && data) data->StartAfresh();

  if (left.empty()) engine::Log::Info("clear data: the save, preferences, analytics and log were removed");
  return left;
}
