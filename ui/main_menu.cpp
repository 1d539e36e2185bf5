#include "ui/main_menu.h"

#include "platform/engine/objects/runtime.h"

void MainMenu::OnCreate() {
  engine::Time& time = runtime().time();
  time.timeScale = 1.f;
  time.fixedDeltaTime = 0.02f;
}
