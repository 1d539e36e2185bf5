// ButtonSoundHandler: plays the click sound for the button on its own object.
// Without a button there, or without a sound manager when it first becomes
// active, it does nothing.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class ButtonSoundHandler : public engine::Component {
 public:
  engine::Ref<engine::Button> button;

 protected:
  void OnCreate() override;
};
