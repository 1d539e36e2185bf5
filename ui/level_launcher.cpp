/*
 * Stores the chosen level before starting the menu's loading, and does neither while a load is
 * running.
 */
#include "ui/level_launcher.h"

#include "core/data_manager.h"

void LevelLauncher::OnCreate() { RegisterOperation("Launch", &LevelLauncher::Launch); }

void LevelLauncher::Launch() {
  if (!menu || menu->loading()) return;
  if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = level;
  menu->StartGameMissionSelection();
}
