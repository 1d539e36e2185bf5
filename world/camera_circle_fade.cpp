/*
 * Gives the camera a material made on first use, then passes a radius on to it only in frames
 * where it has changed.
 */
#include "world/camera_circle_fade.h"

#include "platform/engine/render/camera.h"

const engine::MaterialPtr& CameraCircleFade::mtl() {
  if (!_mtl) _mtl = engine::Material::Create("Hidden/Circle");
  return _mtl;
}

void CameraCircleFade::OnCreate() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->SetImagePass(*this, mtl());
}

void CameraCircleFade::OnFrame() {
  if (radius == _radius) return;
  mtl()->SetFloat("_Radius", radius);
  _radius = radius;
}
