// PlayerSettingsPanel: the player's options on the settings screen — aim
// sensitivity (a slider), invert look, aim scaled by zoom, slow fire held or
// toggled, the colour-blind marker palette, large text, captions and the
// graphics (auto, high, low; the deployment's until the player picks one). Each press writes
// the preferences at once (the game and the window read them from there) and
// shows the new value; the values are read again each time the panel opens.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_widgets.h"

class PlayerSettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::Slider> sensitivity;
  engine::Ref<engine::Label> sensitivityValue;
  engine::Ref<engine::Label> invertValue;
  engine::Ref<engine::Label> scaleByZoomValue;
  engine::Ref<engine::Label> slowFireValue;
  engine::Ref<engine::Label> markersValue;
  engine::Ref<engine::Label> textSizeValue;
  engine::Ref<engine::Label> captionsValue;
  engine::Ref<engine::Label> graphicsValue;

  void SensitivityChanged(float value);
  void ToggleInvert();
  void ToggleScaleByZoom();
  void ToggleSlowFire();
  void ToggleMarkers();
  void ToggleTextSize();
  void ToggleCaptions();
  // Auto, then high, then low, then auto again.
  void NextGraphics();
  // Shows the stored values.
  void Refresh();

 protected:
  void OnCreate() override;
  void OnActivate() override { Refresh(); }

 private:
  // Flips one flag of a stored options record (AimSettings, PlayerOptions) and shows it.
  template <class Options>
  void Toggle(bool Options::*flag) {
    Options options = Options::Read(runtime().preferences());
    options.*flag = !(options.*flag);
    options.Write(runtime().preferences());
    Refresh();
  }
};
