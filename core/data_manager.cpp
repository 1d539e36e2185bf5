#include "core/data_manager.h"

#include <filesystem>

#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/preferences.h"

using engine::Log;

void DataManager::OnCreate() {
  SingletonBase::OnCreate();
  std::error_code ec;
  const auto found = std::filesystem::symlink_status(SniperConstants::dataFilepath(), ec).type();
  if (found == std::filesystem::file_type::not_found) CreateDataSaveFile();
  else LoadSaveDataFile();  // anything else there, even what cannot be inspected, is read, never replaced unread
  // The record's document and the path are formed now, so that a save in play
  // only changes numbers in them.
  FormSavePath();
  saveEncoder_.Encode(dataContainer);
}

// The path is formed again for each write (the data folder may change), and
// made a path only when it did.
void DataManager::FormSavePath() {
  SniperConstants::dataFilepath(runtime().paths(), savePathText_);
  if (savePath_.native() != savePathText_) savePath_ = savePathText_;
}

void DataManager::OnStart() {
  auto& prefs = runtime().preferences();
  const engine::Preferences::Batch batch(prefs);
  prefs.SetInt(PreferenceKeys::gun0, 1);
  prefs.SetInt(PreferenceKeys::level0, 1);
  if (!prefs.HasKey(SniperConstants::gunSelected)) prefs.SetInt(SniperConstants::gunSelected, 0);
}

std::string DataManager::GetGunConcatinate(int i) { return std::string(SniperConstants::gun) + std::to_string(i); }

GameSaveData DataManager::InitialRecord() {
  GameSaveData record;  // one level unlocked, gun 0 selected
  record.gunsModels[GetGunConcatinate(0)] = GunsModelData{};
  return record;
}

void DataManager::PopulateIntialData() {
  dataContainer = InitialRecord();
  runtime().preferences().SetInt(SniperConstants::coins, 0);
}

void DataManager::CreateDataSaveFile() {
  PopulateIntialData();
  WriteFile();
  Log::Info("Data File created");
}

void DataManager::LoadSaveDataFile() {
  const std::string path = SniperConstants::dataFilepath();
  const engine::DataFileRead read = engine::ReadDataFile(path);
  if (read.status == engine::DataFileRead::Status::Missing) {
    Log::Info("No Data File Loaded");
    return;
  }
  if (read.status != engine::DataFileRead::Status::Whole)
    throw engine::DataError("save file " + path + " " + read.Problem());
  std::string why;
  auto data = DecodeGameSaveData(read.content, &why);
  if (!data) return KeepUnreadableFileAside(why);
  const std::vector<std::string> repairs = RepairGameSaveData(*data, SaveLimits());
  if (!GameSaveDataInRange(*data, SaveLimits(), &why)) return KeepUnreadableFileAside(why);
  dataContainer = std::move(*data);
  if (!repairs.empty()) KeepRepairedFileAside(repairs);
}

// A record that one repair per field made valid: the original is kept aside,
// as a damaged one is, each repair is logged, and play goes on from the
// repaired record, which is saved at once.
void DataManager::KeepRepairedFileAside(const std::vector<std::string>& repairs) {
  const std::string path = SniperConstants::dataFilepath();
  std::string error;
  const auto aside = engine::KeepAside(path, ".corrupt", &error);
  if (!aside)
    throw engine::DataError("save file " + path + " needs a repair (" + repairs.front() +
                            ") and cannot be kept aside: " + error);
  for (const std::string& repair : repairs) Log::Warning("save file " + path + " repaired: " + repair);
  Log::Warning("save file " + path + ": the original is kept as " + aside->string());
  WriteFile();
}

GameSaveLimits DataManager::SaveLimits() const {
  GameSaveLimits limits;
  limits.totalLevels = totalLevel;
  if (allStaticData) limits.guns = allStaticData->gunData;
  return limits;
}

// A save read whole that cannot be decoded cannot be repaired; it is kept
// beside the new one, under a name of its own, for a person to look at, and
// play goes on from the initial record. The coin balance lives in the
// preferences and is not touched, so nothing else is lost.
void DataManager::KeepUnreadableFileAside(const std::string& why) {
  const std::string path = SniperConstants::dataFilepath();
  std::string error;
  const auto aside = engine::KeepAside(path, ".corrupt", &error);
  if (!aside)  // starting over would write the initial record over the only copy
    throw engine::DataError("save file " + path + " is unreadable (" + why + ") and cannot be kept aside: " + error);
  Log::Error("save file " + path + " is unreadable (" + why + "); kept as " + aside->string() +
             ", starting with the initial data");
  dataContainer = InitialRecord();
  WriteFile();
}

void DataManager::WriteFile() {
  std::string error;
  ++savesWritten_;
  FormSavePath();
  if (engine::WriteFileAtomically(savePath_, saveEncoder_.Encode(dataContainer), &error)) return;
  saveFailed_ = true;
  Log::Error("save file not written: " + error);
}

engine::Routine DataManager::SaveGameFile() {
  WriteFile();
  co_await engine::NextFrame();
}

engine::RoutineHandle DataManager::StartSave() {
  if (object().activeInHierarchy()) return StartRoutine(SaveGameFile(), "SaveGameFile");
  WriteFile();  // no frame to wait for on an inactive object; the write itself must not be lost
  return {};
}

void DataManager::SetSelectedGun(int value) {
  dataContainer.selectedGun = value;
  StartSave();
}

void DataManager::NextLevelUnlock() {
  if (dataContainer.totalLevelsUnlocked < totalLevel) {
    dataContainer.totalLevelsUnlocked++;
    StartSave();
  }
}

void DataManager::UnlockGunWithIndex(int index) { StartRoutine(AddNewGunInTheDataFile(index), "AddNewGunInTheDataFile"); }

engine::Routine DataManager::AddNewGunInTheDataFile(int index) {
  const std::string key = GetGunConcatinate(index);
  if (!dataContainer.gunsModels.count(key)) {
    dataContainer.gunsModels[key] = GunsModelData{};
    co_await engine::WaitRoutine(StartSave());
  }
  UnlockedGunEvent.Invoke();
  co_await engine::NextFrame();
}

bool DataManager::CheckGunLocked(int i) const { return !dataContainer.gunsModels.count(GetGunConcatinate(i)); }

int DataManager::GetGunsUpdate(int gun, const std::string& updatName) const {
  auto it = dataContainer.gunsModels.find(GetGunConcatinate(gun));
  if (it == dataContainer.gunsModels.end()) {
    Log::Info("Unlock Gun First");
    return -2;
  }
  auto entry = it->second.update.find(updatName);
  return entry == it->second.update.end() ? -1 : entry->second;
}

void DataManager::UpdateGunsDataModelUpdate(int gun, const std::string& updateName, int dataValue) {
  auto it = dataContainer.gunsModels.find(GetGunConcatinate(gun));
  if (it == dataContainer.gunsModels.end()) return;
  it->second.update[updateName] = dataValue;
  StartSave();
}
