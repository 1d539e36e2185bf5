// LevelButtonUIHandler: one button of the mission row. The screen
// (MissionSelectionUIHandler) gives it a level and one of three looks:
// locked, unlocked or selected (enlarged, crosshair pulsing); a click reports
// the choice and selects the level on the screen.
#pragma once

#include "core/static_data.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/ui/ui_widgets.h"
#include "ui/pulse_animation.h"

class LevelButtonUIHandler : public engine::Component {
 public:
  engine::Ref<engine::Label> levelStatus;
  engine::Ref<engine::Label> levelName;
  engine::Ref<engine::Image> levelImage;
  engine::Ref<engine::SceneObject> firstChild;
  engine::Ref<engine::SceneObject> crossHair;
  engine::Ref<engine::Button> levelButton;
  const LevelsData* levelData = nullptr;
  bool locked = true;
  int levelIndex = 0;

  void OnButtonClick();
  // Enlarged with the crosshair pulsing; the normal size with it at rest.
  void SetScaleSelectedSelected();
  void SetNormalScale();

  // The looks (texts, sprite and colours from the static data); each with or
  // without its scale step.
  void ShowLocked(const GameStaticDataContainer& looks, bool withScale);
  void ShowUnlocked(const GameStaticDataContainer& looks, bool withScale);
  void ShowSelected(const GameStaticDataContainer& looks);

 protected:
  void OnCreate() override;

 private:
  // Takes the button widget and puts the crosshair at rest, once; the screen
  // may dress a button before the button's own creation step has run.
  void Prepare();
  void ApplyLook(const std::string& status, const engine::Color& statusColor, const std::string& sprite,
                 const engine::Color& color);
  PulseAnimation* crossHairAnimation() const;

  bool prepared_ = false;
  engine::Tween scaleTween_;
};
