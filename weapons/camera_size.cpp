/*
 * Refits the camera's orthographic size to the current screen shape.
 */
#include "weapons/camera_size.h"

#include "platform/engine/objects/runtime.h"

void CameraSize::OnCreate() { _camera = GetComponent<engine::Camera>(); }

void CameraSize::OnFrame() {
  const engine::Screen& screen = runtime().screen();
  if (!_camera || screen.width <= 0) return;
  // A 10 m scene on 1000 x 2000 pixels gives 16.
  _camera->orthographicSize = sceneWidth / static_cast<float>(screen.width) * 0.8f * static_cast<float>(screen.height);
}
