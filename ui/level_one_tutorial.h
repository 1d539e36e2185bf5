// LevelOneTutorial: the first level's guided start. Once the level has
// started it offers only the zoom slider, with a hint pointing at it; when the
// player zooms past 20 it snaps the zoom to 55, locks and hides the slider and
// shows the fire button with a hint pointing at it. While time runs below half
// speed (pause, objective screen, slow motion) the controls and hints are
// hidden. The view of this level is fixed: the first drag on it shows a notice
// saying so, once, for a few seconds.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class FPSInputController;

class LevelOneTutorial : public engine::Component {
 public:
  engine::Ref<FPSInputController> inputController;
  engine::Ref<engine::SceneObject> shootButton;
  engine::Ref<engine::SceneObject> shootButtonTutorial;
  engine::Ref<engine::Slider> sliderValue;
  engine::Ref<engine::SceneObject> sliderObject;
  engine::Ref<engine::SceneObject> sliderHint;
  engine::Ref<engine::SceneObject> fixedViewNotice;
  bool levelStarted = false;
  bool fixedViewTold = false;

  // Zoom values: not zoomed, the last value that keeps the slider, the snap.
  static constexpr float kNoZoom = 0.f;
  static constexpr float kSnapAbove = 20.f;
  static constexpr float kSnapValue = 55.f;
  // How long the fixed-view notice stays, seconds of real time.
  static constexpr float kNoticeSeconds = 3.f;

  void OnStartLevel() { levelStarted = true; }

 protected:
  void OnActivate() override;
  void OnFrame() override;

 private:
  // Shows the fixed-view notice on the first drag of the view.
  void TellFixedViewOnFirstDrag();
  engine::Routine HideNoticeLater();
};
