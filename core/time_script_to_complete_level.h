// TimeScriptToCompleteLevel: on an object the scene activates when a cut scene
// is over. Being activated ends the cut scenes, switches the level's camera on
// and starts the level.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/render/camera.h"

class TimeScriptToCompleteLevel : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;

 protected:
  void OnActivate() override;
};
