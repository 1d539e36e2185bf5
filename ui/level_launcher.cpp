#include "ui/level_launcher.h"

#include "core/data_manager.h"
#include "platform/engine/objects/runtime.h"

void LevelLauncher::OnCreate() { RegisterOperation("Launch", &LevelLauncher::Launch); }

void LevelLauncher::Launch() {
  if (DataManager* data = DataManager::Instance()) data->currentLevelSelected = level;
  runtime().scenes().LoadScene("GamePlay");
}
