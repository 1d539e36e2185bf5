#include "ui/level_launcher.h"

#include "platform/engine/objects/runtime.h"

void LevelLauncher::OnCreate() { RegisterOperation("Launch", &LevelLauncher::Launch); }

void LevelLauncher::Launch() { runtime().scenes().LoadScene("GamePlay"); }
