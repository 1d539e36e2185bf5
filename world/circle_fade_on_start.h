// Opens a camera's circle fade when the scene starts.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/render/camera.h"
#include "world/easing.h"

class CircleFadeOnStart : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  float duration = 5.f;
  Easing::Type easing = Easing::Type::Linear;

 protected:
  void OnStart() override;
};
