// CameraSize: sizes its orthographic camera each frame so that sceneWidth
// metres fit the screen: size = sceneWidth / width x 0.8 x height. A screen
// with no width (a minimised window) leaves the size as it was.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/render/camera.h"

class CameraSize : public engine::Component {
 public:
  float sceneWidth = 10.f;
  engine::Camera* _camera = nullptr;

 protected:
  void OnCreate() override;
  void OnFrame() override;
};
