// DataManager: the player's progress for the whole run. Loads the save file at
// creation (or creates it with the initial record), keeps the record in memory
// and rewrites the whole file, atomically, after every change. A save that
// cannot be read (a read error, not a regular file) stops the start with a
// DataError and is left as it is; one read whole that cannot be decoded is kept
// aside. Also carries what crosses from the menu to the gameplay scene.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_save_data.h"
#include "core/game_save_range.h"
#include "core/singleton_base.h"
#include "core/static_data.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/objects/routine.h"

class DataManager : public SingletonBase<DataManager> {
 public:
  GameSaveData dataContainer;
  int currentLevelSelected = 0;
  bool showLevelSelection = false;
  const GameStaticDataContainer* allStaticData = nullptr;
  int totalLevel = 20;
  engine::Event<> UnlockedGunEvent;

  int GetTotalLevelsUnlocked() const { return dataContainer.totalLevelsUnlocked; }
  int SelectedGun() const { return dataContainer.selectedGun; }
  // Saves even when the value is unchanged.
  void SetSelectedGun(int value);
  void NextLevelUnlock();
  void UnlockGunWithIndex(int index);
  bool CheckGunLocked(int i) const;
  // The upgrade step, -1 when the gun has no such entry, -2 when the gun is not owned.
  int GetGunsUpdate(int gun, const std::string& updatName) const;
  void UpdateGunsDataModelUpdate(int gun, const std::string& updateName, int dataValue);
  // True once a write of the save file failed in this run (it is logged).
  bool SaveFailed() const { return saveFailed_; }
  // Writes of the save file in this run, failed ones included.
  int SavesWritten() const { return savesWritten_; }

  void PopulateIntialData();
  void CreateDataSaveFile();
  void LoadSaveDataFile();
  // Writes the file in its first step, then waits for the next frame.
  engine::Routine SaveGameFile();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  static std::string GetGunConcatinate(int i);
  // The record of a first launch: the first level and the first gun.
  static GameSaveData InitialRecord();
  engine::Routine AddNewGunInTheDataFile(int index);
  // Starts SaveGameFile (writing at once); the handle waits for its end.
  engine::RoutineHandle StartSave();
  // What a loaded record may hold: the levels up to totalLevel and the guns of allStaticData.
  GameSaveLimits SaveLimits() const;
  void WriteFile();
  void FormSavePath();
  void KeepUnreadableFileAside(const std::string& why);
  void KeepRepairedFileAside(const std::vector<std::string>& repairs);

  bool saveFailed_ = false;
  int savesWritten_ = 0;
  // Kept between writes: the record's encoding and the file's path.
  GameSaveEncoder saveEncoder_;
  std::string savePathText_;
  std::filesystem::path savePath_;
};
