// A button's action on the plain level list: chooses one level and starts it
// behind the menu's loading screen. A press while a level is loading changes
// nothing.
#pragma once

#include "platform/engine/objects/component.h"
#include "ui/main_menu.h"

class LevelLauncher : public engine::Component {
 public:
  int level = 0;
  engine::Ref<MainMenu> menu;
  void Launch();

 protected:
  void OnCreate() override;
};
