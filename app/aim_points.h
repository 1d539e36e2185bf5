// What the players of the level (the autopilot and the human-limited player)
// read off a character and the view: the point of a bone, whether an enemy
// ends the level unless stopped soon, the yaw and pitch of a direction, and
// the look input that turns the view by an angle.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/animation/humanoid_pose.h"

class EnemyHealthManager;
class FPSInputController;

namespace app {

// Yaw and pitch (degrees, pitch down positive) of a direction in `frame`.
engine::Vec2 ViewAngles(const engine::Quat& frame, const engine::Vec3& worldDirection);

// The centre of the character's collider for `bone`; 1.3 m above its feet without one.
engine::Vec3 BonePoint(const EnemyHealthManager& character, engine::HumanoidBone bone);

// The width of the character's head collider (0.22 m without one).
float HeadWidth(const EnemyHealthManager& character);

// Enemies who would end the level unless stopped soon: those who flee once
// alerted and those who kill their targets.
bool IsUrgent(const EnemyHealthManager& character);

// The look axes that turn the view by `degrees` (yaw right, pitch down) in
// one frame, through the controls' own look factor and multipliers.
engine::Vec2 LookAxesFor(const FPSInputController& input, const engine::Vec2& degrees);

}  // namespace app
