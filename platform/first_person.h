// The first-person kit: the player's look controller and the gun handler that
// forwards the sniper's controls to the selected gun.
//
// FirstPersonController turns the camera holder (its object's first child): yaw
// and pitch from a two-component look direction, clamped to the look limits
// (degrees, pitch between minimumX and maximumX, yaw between minimumY and
// maximumY, both as local angles of the holder folded into -180..180). A stun
// kicks the view up; the kick loses a twentieth of what is left every frame.
// Angles written to the holder by anyone else (a level's start pose, a tween)
// are picked up before the next look step. Runs on scaled frames.
//
// GunHandler collects the FirstPersonGun components among its children when it
// first becomes active, gives each the first-person camera, and forwards shoot,
// zoom, adjust zoom and reload to the current gun; with no current gun each call
// does nothing.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/render/camera.h"

namespace engine {

// What the handler needs of a gun.
class FirstPersonGun : public Component {
 public:
  virtual void Shoot() = 0;
  virtual void Zoom(bool zooming) = 0;
  virtual void ZoomDelta(float fieldOfView) = 0;
  virtual void Reload() = 0;
  // Shows or hides the gun (its object with it) and resets its zoom.
  virtual void SetActive(bool active) = 0;
  // The first-person camera, handed over when the handler first becomes active.
  virtual void SetNormalCamera(Camera* camera) = 0;
  // The camera that draws the gun model over the world; may be empty.
  virtual Camera* GunViewCamera() const = 0;
};

class FirstPersonController : public Component {
 public:
  float minimumX = -90.f;
  float maximumX = 90.f;
  float minimumY = -180.f;
  float maximumY = 180.f;
  // Degrees per unit of look input, before the two multipliers.
  float lookSpeed = 2.f;
  float sensitivityXMultiplier = 1.f;
  float sensitivityYMultiplier = 1.f;
  // Small slow sway of the view (the unsteady scope).
  bool scopeSway = false;
  float swayDegrees = 0.35f;
  // While it holds, look input is ignored (the level is over).
  std::function<bool()> lookBlocked;

  void SetLookLimits(float minX, float maxX, float minY, float maxY);
  void SetSensitivity(float xMultiplier, float yMultiplier);
  // x turns the view sideways (yaw), y up and down (pitch); once per frame.
  void Aim(const Vec2& look);
  // Holder back to its rest rotation, kick cleared.
  void ResetCamera();
  void Stun(float kickDegrees);
  float kick() const { return kick_; }
  // Writes the current look (with kick and sway) to the holder now.
  void UpdateCameraRotation();
  // Kills tweens turning the holder and clears the kick.
  void StopAllPlayerRotation();

  void SetGunCamera(Camera* camera);
  Camera* gunCamera() const { return gunCamera_.get(); }
  void ShowGunCamera();
  void HideGunCamera();
  // While false the gun camera stays hidden whatever ShowGunCamera asks.
  void SetGunVisible(bool visible);
  bool gunVisible() const { return gunVisible_; }

  // World velocity of the rig, from its movement over the last frame.
  Vec3 velocity() const { return velocity_; }
  Vec2 lookAngles() const { return {pitch_, yaw_}; }

  void OnStart() override;
  void OnLateFrame() override;

 private:
  Transform* Holder() const;
  void PickUpOutsideRotation();
  void ApplyGunCamera();

  float pitch_ = 0.f;
  float yaw_ = 0.f;
  float kick_ = 0.f;
  Quat written_ = IdentityRotation();
  bool hasWritten_ = false;
  Ref<Camera> gunCamera_;
  bool gunCameraShown_ = true;
  bool gunVisible_ = true;
  Vec3 lastPosition_{0.f};
  Vec3 velocity_{0.f};
};

class GunHandler : public Component {
 public:
  // Filled from the children when empty at first activation.
  std::vector<Ref<FirstPersonGun>> guns;
  // The saved selection; read when the handler first becomes active.
  std::function<int()> selectedIndexSource;
  int selectedIndex = 0;
  // The first-person camera given to every gun.
  Ref<Camera> firstPersonCamera;

  FirstPersonGun* currentGun() const { return current_.get(); }
  // Activates the selected gun, makes it current and gives its gun camera to the controller.
  void SwitchGunOnLevelStart();
  void HideGun();
  void ShowGun();

  void Shoot();
  void Zoom(bool zooming);
  void AdjustZoom(float fieldOfView);
  void Reload();

  void OnCreate() override;

 private:
  FirstPersonGun* SelectedGun() const;
  Ref<FirstPersonGun> current_;
};

}  // namespace engine
