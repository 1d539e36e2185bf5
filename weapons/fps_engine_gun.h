// A gun of the hero rig with a four-state zoom: zooming in glides its gun-view
// camera to the zoomed pose in 0.2 s, then switches the camera off and shows
// the zoomed crosshair; zooming out switches the camera on, shows the normal
// crosshair and glides back. A request the other way during a glide reverses
// it from where the camera is; a request the same way is ignored.
// ShotBullet counts a round down and checks the struck collider's tag against
// the two tag lists; the rig deals no damage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"
#include "platform/engine/render/camera.h"

class FPSEngineCharacterController;

class FPSEngineGun : public engine::Component {
 public:
  enum class GunsStates : int32_t { ZOOMED_OUT = 0, ZOOMED_IN = 1, ZOOMING_IN = 2, ZOOMING_OUT = 3, RELOADING = 4 };

  static constexpr float kZoomGlideSeconds = 0.2f;

  int currentAmmos = 1;
  float rayLength = 2000.f;
  std::vector<std::string> civilianArray;
  std::vector<std::string> enemiesArray;
  engine::Ref<engine::SceneObject> normalCameraPosition;
  engine::Ref<FPSEngineCharacterController> characterEngine;
  GunsStates gunnCurrentState = GunsStates::ZOOMED_OUT;
  engine::Ref<engine::SceneObject> zoomCameraPosition;
  engine::Ref<engine::Camera> gunViewCamera;

  // Keeps the tag lists; puts the gun-view camera under the gun at the normal pose.
  void InitGun(std::vector<std::string> enemiesArray, std::vector<std::string> civilianArray);
  // Copies the world position and rotation of `of` to `to`.
  static void SetPositionAndRotaion(engine::Transform& to, const engine::Transform& of);
  void CameraToZoom(bool value);
  // Zoomed in (true): the gun-view camera off; otherwise on.
  void OnZoomSuccess(bool value);
  // Casts from camTransform along its forward; the ray argument is not used.
  void ShotBullet(const engine::Ray& point, const engine::Transform& camTransform);

 private:
  void Glide(const engine::SceneObject& pose, std::function<void()> started, std::function<void()> finished);
  static bool Lists(const std::vector<std::string>& tags, const std::string& tag);
};
