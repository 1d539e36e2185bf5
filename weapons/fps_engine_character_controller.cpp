/*
 * Turns look input into a rotation and slider input into zoom requests, both arriving through
 * listeners on the input manager. Yaw and pitch are accumulated as angles, and the rotation is
 * rebuilt from them and originalRotation at each step. The gun calls back through UpdateUi to swap
 * the crosshairs as its zoom state changes.
 */
#include "weapons/fps_engine_character_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "weapons/fps_engine_gun.h"
#include "weapons/fps_engine_shooter_controller.h"

namespace {
const engine::Vec3 kLeft{-1.f, 0.f, 0.f};
}  // namespace

void FPSEngineCharacterController::OnActivate() {
  if (!inputManager) inputManager = GetComponent<FPSEngineInputManager>();
  if (!inputManager) return;
  inputManager->SubscribeZoomSlider(this, &FPSEngineCharacterController::OnSliderValueChange);
  inputManager->SubscribeMouseInput(this, &FPSEngineCharacterController::CameraMovement);
}

void FPSEngineCharacterController::OnDeactivate() {
  if (!inputManager) return;
  inputManager->UnsubscribeZoomSlider(this, &FPSEngineCharacterController::OnSliderValueChange);
  inputManager->UnsubscribeMouseInput(this, &FPSEngineCharacterController::CameraMovement);
}

void FPSEngineCharacterController::OnStart() {
  // Without a game manager, the rotation the object already has becomes the base.
  if (GameManager* gm = GameManager::Instance())
    originalRotation = engine::FromEuler(gm->GetEularAnglesForTheCamera());
  else
    originalRotation = Turned().transform().rotation();
}

void FPSEngineCharacterController::OnSliderValueChange(float value) {
  zoom = value > 0.f;
  auto* shooter = GetComponent<FPSEngineShooterController>();
  if (shooter && shooter->currentGun) shooter->currentGun->CameraToZoom(zoom);
}

void FPSEngineCharacterController::CameraMovement(engine::Vec2 mouseInput) {
  const float dx = mouseXSensity * mouseInput.x * sensitivityXMult;
  const float dy = mouseYSensitivity * mouseInput.y * sensitivityYMult;
  mouseDirection = mouseInput;
  rotationX = rotationXtemp = rotationXtemp + dx;
  rotationY = rotationYtemp = rotationYtemp + dy;
  // A full turn restarts yaw at 0, so the default limits of 360 do not stop a player who keeps
  // turning the same way.
  if (rotationX >= 360.f || rotationX <= -360.f) rotationX = rotationXtemp = 0.f;
  rotationX = rotationXtemp = ClampAngle(rotationX, minX, maxX);
  rotationY = rotationYtemp = ClampAngle(rotationY, minY, maxY);
  // Pitch stands to the right of yaw, so it tilts about the already yawed left axis and adds no
  // roll.
  Turned().transform().SetLocalRotation(originalRotation * engine::AngleAxis(rotationX, engine::kUp) *
                                        engine::AngleAxis(rotationY, kLeft));
}

float FPSEngineCharacterController::ClampAngle(float angle, float min, float max) {
  // One fold only: 400 becomes 40, while 800 becomes 440 and is then clamped to max.
  if (angle < -360.f) angle += 360.f;
  if (angle > 360.f) angle -= 360.f;
  return std::clamp(angle, min, max);
}

void FPSEngineCharacterController::UpdateUi(bool normal) {
  if (normalCrossHair) normalCrossHair->SetActive(normal);
  if (zoomedCrossHair) zoomedCrossHair->SetActive(!normal);
}
