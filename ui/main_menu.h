// MainMenu: runs the main-menu scene. On entering it, the clock is put back to
// normal speed (time scale 1, physics step 0.02 s), whatever the gameplay
// scene left behind: a pause, slow fire or the bullet camera's short step.
#pragma once

#include "platform/engine/objects/component.h"

class MainMenu : public engine::Component {
 protected:
  void OnCreate() override;
};
