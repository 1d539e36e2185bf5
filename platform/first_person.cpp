/*
 * Turns look input into the camera holder's rotation and passes gun commands on to the current
 * gun. Aim changes pitch_ and yaw_, Stun adds to kick_, and UpdateCameraRotation combines them
 * with the sway and remembers the result in written_, by which outside changes are noticed.
 * GunHandler needs SwitchGunOnLevelStart before its commands reach a gun; that call also hands the
 * gun's camera to the controller on the same object.
 */
#include "platform/first_person.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/tween/tween.h"

namespace engine {

namespace {

// A quaternion and its negative are the same rotation, hence the absolute value. For unit
// quaternions the threshold treats differences below about 0.16 degrees as equal.
bool SameRotation(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 0.999999f; }

}  // namespace

Transform* FirstPersonController::Holder() const {
  SceneObject* first = object().FirstChild();
  return first ? &first->transform() : nullptr;
}

void FirstPersonController::SetLookLimits(float minX, float maxX, float minY, float maxY) {
  minimumX = minX;
  maximumX = maxX;
  minimumY = minY;
  maximumY = maxY;
}

void FirstPersonController::SetSensitivity(float xMultiplier, float yMultiplier) {
  sensitivityXMultiplier = xMultiplier;
  sensitivityYMultiplier = yMultiplier;
}

void FirstPersonController::PickUpOutsideRotation() {
  Transform* holder = Holder();
  if (!holder) return;
  // written_ includes kick and sway, so an untouched holder returns here and neither leaks into
  // pitch_ or yaw_. Before the first write, the start pose is taken over.
  if (hasWritten_ && SameRotation(holder->localRotation(), written_)) return;
  Vec3 e = holder->localEulerAngles();
  // Folding must precede the clamp in Aim: 350 becomes -10, where the raw angle would be clamped
  // to a maximum of 90.
  pitch_ = WrapAngle(e.x);
  yaw_ = WrapAngle(e.y);
}

void FirstPersonController::Aim(const Vec2& look) {
  if (lookBlocked && lookBlocked()) return;
  PickUpOutsideRotation();
  yaw_ = std::clamp(yaw_ + look.x * lookSpeed * sensitivityXMultiplier, minimumY, maximumY);
  // Input up looks up, which is a negative pitch.
  pitch_ = std::clamp(pitch_ - look.y * lookSpeed * sensitivityYMultiplier, minimumX, maximumX);
  UpdateCameraRotation();
}

void FirstPersonController::ResetCamera() {
  pitch_ = 0.f;
  yaw_ = 0.f;
  kick_ = 0.f;
  UpdateCameraRotation();
}

void FirstPersonController::Stun(float kickDegrees) { kick_ += kickDegrees; }

void FirstPersonController::UpdateCameraRotation() {
  Transform* holder = Holder();
  if (!holder) return;
  Vec2 sway{0.f};
  if (scopeSway) {
    auto t = static_cast<float>(runtime().time().time);
    // Different rates and a phase offset make the view wander instead of swinging along one line.
    sway = {swayDegrees * std::sin(t * 1.3f), swayDegrees * std::sin(t * 0.7f + 1.f)};
  }
  // Negative pitch looks up, so the kick is subtracted.
  written_ = FromEuler({pitch_ - kick_ + sway.x, yaw_ + sway.y, 0.f});
  holder->SetLocalRotation(written_);
  // Read back from the holder, so the next comparison uses the rotation as the holder reports it.
  written_ = holder->localRotation();
  hasWritten_ = true;
}

void FirstPersonController::StopAllPlayerRotation() {
  if (Transform* holder = Holder()) Tween::KillTweensOf(holder);
  kick_ = 0.f;
}

void FirstPersonController::SetGunCamera(Camera* camera) {
  gunCamera_ = camera;
  ApplyGunCamera();
}

void FirstPersonController::ShowGunCamera() {
  gunCameraShown_ = true;
  ApplyGunCamera();
}

void FirstPersonController::HideGunCamera() {
  gunCameraShown_ = false;
  ApplyGunCamera();
}

void FirstPersonController::SetGunVisible(bool visible) {
  gunVisible_ = visible;
  ApplyGunCamera();
}

void FirstPersonController::ApplyGunCamera() {
  // Both flags must hold: showing the camera while the gun is invisible changes nothing yet, but
  // SetGunVisible(true) then turns it on.
  if (Camera* camera = gunCamera_.get()) camera->SetEnabled(gunCameraShown_ && gunVisible_);
}

// Without this, the first velocity would be measured from the world origin.
void FirstPersonController::OnStart() { lastPosition_ = transform().position(); }

void FirstPersonController::OnLateFrame() {
  // Must come before the write below, which would otherwise overwrite a rotation set by a tween
  // this frame.
  PickUpOutsideRotation();
  // A kick of 10 goes to 9.5, then 9.025; the cut-off below ends the long tail at exactly zero.
  kick_ -= kick_ / 20.f;
  if (std::abs(kick_) < 1e-4f) kick_ = 0.f;
  Vec3 position = transform().position();
  float dt = runtime().time().deltaTime();
  // A frame with no elapsed time reports zero velocity instead of dividing by zero.
  velocity_ = dt > 0.f ? (position - lastPosition_) / dt : Vec3{0.f};
  lastPosition_ = position;
  UpdateCameraRotation();
}

void GunHandler::OnCreate() {
  if (selectedIndexSource) selectedIndex = selectedIndexSource();
  // A list filled beforehand is kept as it is, because selectedIndex counts into its order.
  if (guns.empty())
    for (FirstPersonGun* gun : object().GetComponentsInChildren<FirstPersonGun>(true)) guns.emplace_back(gun);
  for (auto& gun : guns)
    if (gun) gun->SetNormalCamera(firstPersonCamera.get());
}

void GunHandler::SwitchGunOnLevelStart() {
  FirstPersonGun* gun = SelectedGun();
  // A bad index or an empty reference leaves current_ as it was.
  if (!gun) {
    Log::Warning("GunHandler: no gun at index " + std::to_string(selectedIndex));
    return;
  }
  current_ = gun;
  gun->object().SetActive(true);
  if (auto* controller = GetComponent<FirstPersonController>()) controller->SetGunCamera(current_->GunViewCamera());
}

FirstPersonGun* GunHandler::SelectedGun() const {
  if (selectedIndex < 0 || selectedIndex >= static_cast<int>(guns.size())) return nullptr;
  return guns[selectedIndex].get();
}

// Hiding and showing go by selectedIndex, not current_, so they work before SwitchGunOnLevelStart.
void GunHandler::HideGun() {
  if (FirstPersonGun* gun = SelectedGun()) gun->SetActive(false);
}

void GunHandler::ShowGun() {
  if (FirstPersonGun* gun = SelectedGun()) gun->SetActive(true);
}

// Changing selectedIndex alone does not redirect this or the calls below; current_ changes in
// SwitchGunOnLevelStart.
void GunHandler::Shoot() {
  if (auto* gun = currentGun()) gun->Shoot();
}
void GunHandler::Zoom(bool zooming) {
  if (auto* gun = currentGun()) gun->Zoom(zooming);
}
void GunHandler::AdjustZoom(float fieldOfView) {
  if (auto* gun = currentGun()) gun->ZoomDelta(fieldOfView);
}
void GunHandler::Reload() {
  if (auto* gun = currentGun()) gun->Reload();
}

}  // namespace engine
