// The real "GamePlay" scene, built by the game's scene builders over the game's
// content, with every level's layout replaced by a small range: the player's
// eye at (0, 1.7, 0) looking along +Z, and 15 m ahead a character of each kind
// (humanoids with health and ragdolls, as the level builder makes them), an
// explosive barrel and a plain crate. Tests may edit `content` before Open.
#pragma once

#include <string>

#include "core/game_content.h"
#include "core/game_manager.h"
#include "platform/engine/animation/humanoid_pose.h"
#include "tests/support/headless_fixture.h"
#include "weapons/camera_follow_bullet.h"
#include "weapons/fps_input_controller.h"
#include "weapons/gun.h"
#include "world/enemy_health_manager.h"

class ShootingRangeTest : public HeadlessTest {
 public:
  static constexpr int kLevels = 6;
  static constexpr float kRange = 15.f;  // distance of the targets' line
  static constexpr engine::Vec3 kBarrelBase{-6.f, 0.f, kRange};
  static constexpr engine::Vec3 kCrateCentre{-10.f, 1.f, kRange};

 protected:
  ShootingRangeTest();

  // Clears the log, loads GamePlay on `level` and steps until the level has started. Without
  // managers no DataManager (nor sound manager, nor ad service) exists.
  void Open(int level = 1, bool withManagers = true);

  // Turns the camera holder so that the main camera looks at `point`.
  void AimAt(const engine::Vec3& point);

  engine::SceneObject* Character(const std::string& name);
  EnemyHealthManager* Health(const std::string& name);
  engine::SceneObject* Bone(const std::string& name, engine::HumanoidBone bone);
  // World centre of a character's head and chest colliders.
  engine::Vec3 HeadOf(const std::string& name);
  engine::Vec3 ChestOf(const std::string& name);
  engine::Vec3 BarrelCentre() const { return kBarrelBase + engine::Vec3{0.f, 0.6f, 0.f}; }

  Gun* gun() const { return runtime_gun_; }
  FPSInputController* input() const { return input_; }
  GameManager* gm() const { return gm_; }
  CameraFollowBullet* rig() const { return rig_; }
  engine::FirstPersonController* controller() const { return controller_; }
  engine::Camera* mainCamera() const { return gun()->NormalCamera.get(); }
  int BulletsInScene();

  // A log line that reads exactly `message`.
  static bool Logged(const std::string& message);

  GameContent content;

 private:
  engine::Vec3 ColliderCentre(engine::SceneObject* bone);

  bool managers_ = false;
  Gun* runtime_gun_ = nullptr;
  FPSInputController* input_ = nullptr;
  GameManager* gm_ = nullptr;
  CameraFollowBullet* rig_ = nullptr;
  engine::FirstPersonController* controller_ = nullptr;
};
