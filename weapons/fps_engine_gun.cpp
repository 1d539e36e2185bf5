/*
 * Runs the zoom as a small state machine around one tween of the gun-view camera. CameraToZoom
 * picks the pose, Glide moves the camera there, and the tween's start and finish callbacks advance
 * gunnCurrentState, toggle the camera and tell characterEngine which crosshair to show. InitGun
 * has to come first, since it puts the camera under the gun and fills the tag lists that
 * ShotBullet compares against.
 */
#include "weapons/fps_engine_gun.h"

#include <algorithm>
#include <utility>

#include "platform/engine/base/log.h"
#include "platform/engine/physics/physics.h"
#include "platform/tween/tween.h"
#include "weapons/fps_engine_character_controller.h"

void FPSEngineGun::InitGun(std::vector<std::string> enemies, std::vector<std::string> civilians) {
  enemiesArray = std::move(enemies);
  civilianArray = std::move(civilians);
  if (!gunViewCamera) return;
  // Parented before it is posed, so the world pose set next is the one that holds.
  gunViewCamera->object().SetParent(&object());
  if (normalCameraPosition) SetPositionAndRotaion(gunViewCamera->transform(), normalCameraPosition->transform());
}

void FPSEngineGun::SetPositionAndRotaion(engine::Transform& to, const engine::Transform& of) {
  to.SetPosition(of.position());
  to.SetRotation(of.rotation());
}

void FPSEngineGun::CameraToZoom(bool value) {
  if (value) {
    // ZOOMING_OUT passes this test, which is how a glide can be turned round halfway.
    if (gunnCurrentState == GunsStates::ZOOMED_IN || gunnCurrentState == GunsStates::ZOOMING_IN) return;
    if (!zoomCameraPosition) return;
    Glide(*zoomCameraPosition, [this] { gunnCurrentState = GunsStates::ZOOMING_IN; },
          [this] {
            // Switched off only on arrival, so the glide itself can be seen.
            OnZoomSuccess(true);
            gunnCurrentState = GunsStates::ZOOMED_IN;
            if (characterEngine) characterEngine->UpdateUi(false);
          });
  } else {
    if (gunnCurrentState == GunsStates::ZOOMED_OUT || gunnCurrentState == GunsStates::ZOOMING_OUT) return;
    if (!normalCameraPosition) return;
    Glide(*normalCameraPosition,
          [this] {
            OnZoomSuccess(false);
            gunnCurrentState = GunsStates::ZOOMING_OUT;
            if (characterEngine) characterEngine->UpdateUi(true);
          },
          [this] { gunnCurrentState = GunsStates::ZOOMED_OUT; });
  }
}

// The glide runs in the gun-view camera's parent space (the gun), so turning
// the view during the 0.2 s still lands the camera on its pose.
void FPSEngineGun::Glide(const engine::SceneObject& pose, std::function<void()> started,
                         std::function<void()> finished) {
  // Without a camera neither callback runs, so the zoom state stays as it was.
  if (!gunViewCamera) return;
  engine::Transform& camera = gunViewCamera->transform();
  engine::Tween::KillTweensOf(&camera);
  const engine::Transform* parent = camera.parent();
  const engine::Vec3 world = pose.transform().position();
  const engine::Vec3 target = parent ? parent->InverseTransformPoint(world) : world;
  // Only the position glides; the rotation is left alone. The callbacks hold a bare this, so the
  // tween is linked to the gun.
  engine::Tween::MoveLocal(camera, target, kZoomGlideSeconds)
      .SetLink(*this)
      .OnStart(std::move(started))
      .OnComplete(std::move(finished));
}

void FPSEngineGun::OnZoomSuccess(bool value) {
  if (gunViewCamera) gunViewCamera->SetEnabled(!value);
}

void FPSEngineGun::ShotBullet(const engine::Ray& /*point*/, const engine::Transform& camTransform) {
  if (currentAmmos > 0) --currentAmmos;
  const auto hit = engine::PhysicsWorld::Of(runtime()).Raycast({camTransform.position(), camTransform.forward()},
                                                               rayLength);
  if (!hit) return;
  const std::string& tag = hit->collider->object().tag();
  if (Lists(enemiesArray, tag)) return;
  // Enemy and civilian hits both end quietly; only a tag in neither list is logged.
  if (!Lists(civilianArray, tag)) engine::Log::Info("Collided with collider with undefined tag");
}

bool FPSEngineGun::Lists(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}
