// GamePlayTipHandler: the gameplay scene's caution overlay, a headline and a
// detail line over play (the gun raises it for a body shot where the level
// demands a head shot). One per gameplay scene; its close button hides it.
#pragma once

#include <string>

#include "core/singleton_base.h"
#include "platform/engine/ui/ui_widgets.h"

class GamePlayTipHandler : public SingletonBase<GamePlayTipHandler> {
 public:
  engine::Ref<engine::Label> topText;
  engine::Ref<engine::Label> littleDetail;
  engine::Ref<engine::SceneObject> obj;

  void ShowCautionScreen(const std::string& topTextValue, const std::string& littleDetailValue);
  void HideCautionScreen();

 protected:
  // Replaces the base creation step: one overlay per gameplay scene.
  void OnCreate() override;
};
