// A free-roaming character on a character controller. It keeps picking a
// random point in the square of half-width PatolDistance around the world
// origin (not around itself) and, for a random thinking time, either runs
// towards it or stands idle, turning smoothly towards it all the while. It
// falls under its own gravity, GravityMult x 90 m/s², scaled again by Speed in
// the move, and plays the legacy clips RunPose and IdlePose. Having reached its
// point it stands idle until it thinks again. Without a character controller
// it says so in the log once and stands still rather than fall.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/animation/animation.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/physics/character_controller.h"

class Enemy : public engine::Component {
 public:
  static constexpr int kRun = 0;
  static constexpr int kIdle = 1;

  float GravityMult = 1.f;
  float Slip = 10.f;
  float fallvelocity = 0.f;
  engine::Vec3 moveDirection{0.f};
  engine::Ref<engine::Animation> AnimationObject;
  float Speed = 3.f;
  float PatolDistance = 200.f;
  float AiDelayMax = 10.f;
  float AiDelayMin = 1.f;
  std::vector<engine::ClipPtr> footstepSound;
  engine::Vec3 targetPosition{0.f};
  std::string RunPose = "Run";
  std::string IdlePose = "Idle";
  int state = kRun;
  float timethink = 0.f;
  engine::Ref<engine::CharacterController> characterController;
  float DistanceToGround = 0.1f;
  bool isGrounded = false;

  bool GroundChecking();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Think(float dt);
  void TurnTowardsTarget(float dt);
  void Steer(float dt);
};
