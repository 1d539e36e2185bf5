/*
 * Turns a character's optional roaming and action-sequence settings into components on its object.
 * AddCharacterBehaviour checks which settings are present and calls the matching helper, which
 * reads them without checking again. NeedsOwnRootCollider answers from the same roaming setting,
 * so the code that builds the root and the code that adds the controller agree.
 */
#include "scenes/character_behaviours.h"

#include <memory>

#include "platform/engine/animation/animation.h"
#include "platform/engine/physics/character_controller.h"
#include "platform/path_follower.h"
#include "world/debug_enemy.h"
#include "world/draw_debug_ray.h"
#include "world/enemy.h"
#include "world/enemy_ai_script.h"
#include "world/enemy_health_manager.h"
#include "world/move_spline_action.h"
#include "world/state_controller.h"

namespace scenes {

namespace {

constexpr float kDebugRayHeight = 1.2f;  // metres above the feet of a 1.8 m character: its chest

void AddRoaming(engine::Runtime& rt, engine::SceneObject* character, const CharacterContent& content, bool debugKeys) {
  auto* controller = character->AddComponent<engine::CharacterController>();
  // The proportions are those of a 1.8 m character: one of 0.9 m gets a radius of 0.14.
  controller->SetRadius(0.28f * content.height / 1.8f);
  controller->SetHeight(content.height);
  // Half the height up, so the controller's shape stands on the object's origin, at the feet.
  controller->SetCenter({0.f, content.height * 0.5f, 0.f});
  auto* animation = character->AddComponent<engine::Animation>();
  // No clip starts by itself on activation; playback is left to whatever drives the character.
  animation->playOnActivate = false;
  animation->AddClip(engine::AnimationClip::Humanoid("Run", engine::HumanoidPose::Run, 0.8f));
  animation->AddClip(engine::AnimationClip::Humanoid("Idle", engine::HumanoidPose::Idle, 3.f));

  auto* enemy = character->AddComponent<Enemy>();
  // The roaming settings must be present here, as reading an empty optional is undefined.
  const RoamingContent& roaming = *content.roaming;
  enemy->PatolDistance = roaming.patrolDistance;
  enemy->Speed = roaming.speed;
  enemy->AiDelayMin = roaming.aiDelayMin;
  enemy->AiDelayMax = roaming.aiDelayMax;
  character->AddComponent<EnemyAIScript>();
  // The health manager is looked up, not added, so it has to be on the character already. Without
  // one, nothing here stops the roamer on death.
  if (auto* health = character->GetComponent<EnemyHealthManager>()) {
    // The handler holds a Ref and tests it, so a death reported after the Enemy component is gone
    // does nothing.
    engine::Ref<Enemy> roamer(enemy);
    health->ondeath.Wire([roamer] {
      if (roamer) roamer->SetEnabled(false);
    });
  }
  if (debugKeys) {
    engine::SceneObject* ray = rt.CreateObject("DebugRay", character);
    // Scales with the character: at a height of 0.9 m the ray starts 0.6 m up.
    ray->transform().SetLocalPosition({0.f, kDebugRayHeight * content.height / 1.8f, 0.f});
    ray->AddComponent<DrawDebugRay>();
  }
}

void AddActionSequence(engine::Runtime& rt, engine::SceneObject* level, engine::SceneObject* character,
                       const CharacterContent& content, bool debugKeys) {
  const ActionSequenceContent& sequence = *content.actionSequence;
  // The path hangs under the level, not the character, so its waypoints don't move along with the
  // one walking them.
  engine::SceneObject* pathObject = rt.CreateObject(content.name + "Path", level);
  auto* path = pathObject->AddComponent<engine::WaypointPath>();
  for (const engine::Vec3& point : sequence.path) path->AddPoint(point);

  auto* follower = character->AddComponent<engine::PathFollower>();
  follower->speed = sequence.speed;
  character->AddComponent<engine::PathFollowerAnimation>();
  auto* controller = character->AddComponent<StateController>();
  // The number of flags sets the number of moves: three flags give three separate actions in the
  // same order, while just one path is added for them.
  for (bool everyFrame : sequence.canCallInUpdate) {
    auto move = std::make_shared<MoveSplineAction>();
    move->canCallInUpdate = everyFrame;
    controller->action.push_back(move);
  }
  controller->wayPointsReference.emplace_back(path);
  controller->pathFollower = follower;
  character->AddComponent<EnemyAIScript>();
  if (debugKeys) character->AddComponent<DebugEnemy>()->spline = follower;
}

}  // namespace

// A roamer gets a CharacterController with a shape of its own, so this must stay true for exactly
// the characters that AddRoaming handles.
bool NeedsOwnRootCollider(const CharacterContent& content) { return content.roaming.has_value(); }

void AddCharacterBehaviour(engine::Runtime& rt, engine::SceneObject* level, engine::SceneObject* character,
                           const CharacterContent& content, bool debugKeys) {
  if (content.roaming) AddRoaming(rt, character, content, debugKeys);
  if (content.actionSequence) AddActionSequence(rt, level, character, content, debugKeys);
}

}  // namespace scenes
