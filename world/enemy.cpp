/*
 * Runs one chain a frame: a new point and state may be chosen, the ground is probed, the turn and
 * the steering set the facing and moveDirection, and a single controller move applies the result.
 * The steps share targetPosition, state and moveDirection, so their order matters. The y of
 * moveDirection is overwritten with fallvelocity just before the move.
 */
#include "world/enemy.h"

#include <algorithm>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"

namespace {
constexpr float kTurnRate = 5.f;        // share of the remaining turn per second
constexpr float kCrossFadeSeconds = 0.3f;
constexpr float kGravity = -90.f;
constexpr float kGroundMargin = 0.1f;
constexpr float kArrivalDistance = 0.3f;  // metres: closer than this the point is reached

// Normalised linear interpolation of rotations, the short way round.
engine::Quat Nlerp(const engine::Quat& from, const engine::Quat& to, float t) {
  // A quaternion and its negation are the same rotation; flipping one when the dot product is
  // negative makes the blend take the shorter arc.
  const engine::Quat near = glm::dot(from, to) < 0.f ? -to : to;
  return glm::normalize(from * (1.f - t) + near * t);
}
}  // namespace

void Enemy::OnCreate() {
  if (!AnimationObject) AnimationObject = GetComponent<engine::Animation>();
  characterController = GetComponent<engine::CharacterController>();
  if (!characterController)
    engine::Log::Warning("Enemy " + object().name() + " has no character controller: it stands still");
  if (AnimationObject) AnimationObject->Queue(IdlePose);
}

void Enemy::OnFrame() {
  if (!characterController) return;
  const float dt = runtime().time().deltaTime();
  Think(dt);
  isGrounded = GroundChecking();
  // Levelled before the turn and the steering read it, so the character does not tilt and the
  // arrival distance ignores height.
  targetPosition.y = transform().position().y;
  TurnTowardsTarget(dt);
  Steer(dt);
  moveDirection.y = fallvelocity;
  characterController->Move(moveDirection * Speed * dt);
  // Added after the move, so this frame's gain is first felt in the next one.
  if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::Think(float dt) {
  if (timethink > 0.f) {
    timethink -= dt;
    return;
  }
  engine::Random& random = runtime().random();
  targetPosition = {random.Range(-PatolDistance, PatolDistance), 0.f, random.Range(-PatolDistance, PatolDistance)};
  timethink = random.Range(AiDelayMin, AiDelayMax);
  state = random.Range(kRun, kIdle + 1);
}

void Enemy::TurnTowardsTarget(float dt) {
  const engine::Vec3 toTarget = targetPosition - transform().position();
  // A vector this short gives no usable direction to normalise, so the facing is kept.
  if (glm::length(toTarget) < 1e-4f) return;
  const engine::Quat look = engine::LookRotation(glm::normalize(toTarget));
  // At 60 frames a second this covers 5/60, about 8%, of the remaining turn; the cap keeps a frame
  // longer than 0.2 s from turning past the target.
  transform().SetRotation(Nlerp(transform().rotation(), look, std::min(dt * kTurnRate, 1.f)));
}

void Enemy::Steer(float dt) {
  const engine::Vec3 toTarget = targetPosition - transform().position();  // level: same height
  // Tested before the run branch, so the normalise there never gets a vector of zero length.
  if (state == kRun && glm::length(toTarget) < kArrivalDistance) state = kIdle;
  if (state == kRun) {
    if (AnimationObject) AnimationObject->CrossFade(RunPose, kCrossFadeSeconds);
    moveDirection = glm::mix(moveDirection, glm::normalize(toTarget), std::min(dt * Slip, 1.f));
  } else {
    if (AnimationObject) AnimationObject->CrossFade(IdlePose, kCrossFadeSeconds);
    moveDirection = engine::Vec3(0.f);
  }
}

bool Enemy::GroundChecking() {
  const engine::Collider* collider = GetComponent<engine::Collider>();
  if (!collider) return false;
  // The controller's own contact settles it; the ray is cast only when it reports none.
  if (characterController && characterController->isGrounded()) return true;
  const engine::Ray down{collider->bounds().center(), {0.f, -1.f, 0.f}};
  return engine::PhysicsWorld::Of(runtime()).RaycastIgnoring(object(), down, DistanceToGround + kGroundMargin).has_value();
}
