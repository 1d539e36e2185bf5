/*
 * Turns characters and view directions into the numbers an aiming player needs. The bone queries
 * share one ragdoll lookup that yields null when there is no collider for the bone, and they then
 * fall back to fixed values. An angle from ViewAngles can be handed to LookAxesFor, which undoes
 * the controls' scaling to get axis input.
 */
#include "app/aim_points.h"

#include <algorithm>
#include <cmath>

#include "platform/ragdoll.h"
#include "weapons/fps_input_controller.h"
#include "world/attack_player_script.h"
#include "world/enemy_health_manager.h"
#include "world/mission2_enemy_behaviour.h"

namespace app {

namespace {

const engine::Collider* BoneCollider(const EnemyHealthManager& character, engine::HumanoidBone bone) {
  auto* ragdoll = character.GetComponent<engine::Ragdoll>();
  const int index = ragdoll ? ragdoll->IndexOf(bone) : -1;
  return index < 0 ? nullptr : ragdoll->bones()[index].collider.get();
}

}  // namespace

// In the frame's own space z is ahead and x is right, so (1, 0, 1) gives yaw 45 and pitch 0. The
// clamp keeps rounding just past 1 from making asin return NaN.
engine::Vec2 ViewAngles(const engine::Quat& frame, const engine::Vec3& worldDirection) {
  engine::Vec3 d = glm::normalize(glm::inverse(frame) * worldDirection);
  return {glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::asin(std::clamp(d.y, -1.f, 1.f)))};
}

engine::Vec3 BonePoint(const EnemyHealthManager& character, engine::HumanoidBone bone) {
  const engine::Collider* collider = BoneCollider(character, bone);
  if (!collider) return character.transform().position() + engine::Vec3{0.f, 1.3f, 0.f};
  return collider->bounds().center();
}

float HeadWidth(const EnemyHealthManager& character) {
  const engine::Collider* head = BoneCollider(character, engine::HumanoidBone::Head);
  if (!head) return 0.22f;
  const engine::Vec3 size = head->bounds().size();
  return std::max(0.05f, 0.5f * (size.x + size.z));
}

bool IsUrgent(const EnemyHealthManager& character) {
  if (character.GetComponent<Mission2EnemyBehaviour>()) return true;
  auto* attacker = character.GetComponent<AttackPlayerScript>();
  return attacker && (attacker->canReactAndRun || attacker->addOnCompletListner);
}

engine::Vec2 LookAxesFor(const FPSInputController& input, const engine::Vec2& degrees) {
  if (!input.FPSmotor) return engine::Vec2{0.f};
  const engine::FirstPersonController& controller = *input.FPSmotor;
  const engine::Vec2 factor = input.LookFactor();
  // The degrees one axis unit turns: lookSpeed 2, multiplier 1 and factor 0.25 make 0.5, so 3
  // degrees need an axis of 6. A zero scale yields axis 0 below instead of a division by zero.
  const float perX = controller.lookSpeed * controller.sensitivityXMultiplier * factor.x;
  const float perY = controller.lookSpeed * controller.sensitivityYMultiplier * factor.y;
  return {perX != 0.f ? degrees.x / perX : 0.f, perY != 0.f ? -degrees.y / perY : 0.f};
}

}  // namespace app
