/*
 * Equips the characters that have a patrol, attack or mission-2 setting. AddCombatBehaviours walks
 * the contents and characters side by side, gives such a character a path follower, resolves
 * target names to objects, and hands over to AddAttacker or AddMission2Enemy. Both of these build
 * on the same helpers for the path, the rifle and the shot source. Names are looked up in the same
 * two lists, so the lists must match index by index.
 */
#include "scenes/combat_behaviours.h"

#include <string>

#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/path_follower.h"
#include "platform/ragdoll.h"
#include "weapons/fps_input_controller.h"
#include "world/ai_alert_system.h"
#include "world/attack_player_script.h"
#include "world/mission2_enemy_behaviour.h"

namespace scenes {

namespace {

// The height in metres for which the rifle's offsets and sizes are given; other heights scale them
// in proportion.
constexpr float kReferenceHeight = 1.8f;

engine::WaypointPath* AddPath(engine::Runtime& rt, engine::SceneObject* levelRoot, const std::string& name,
                              const std::vector<engine::Vec3>& points) {
  // An empty list creates no object and gives null, which callers take to mean that there is no
  // such path.
  if (points.empty()) return nullptr;
  auto* path = rt.CreateObject(name, levelRoot)->AddComponent<engine::WaypointPath>();
  for (const engine::Vec3& point : points) path->AddPoint(point);
  return path;
}

// Finds the index of the name in the contents and returns the object at that index. The first
// match wins when names repeat, and an unknown name gives null.
engine::SceneObject* FindCharacter(const std::vector<CharacterContent>& contents,
                                   const std::vector<engine::SceneObject*>& characters, const std::string& name) {
  for (size_t i = 0; i < contents.size(); ++i)
    if (contents[i].name == name) return characters[i];
  return nullptr;
}

// The player is recognised by its FPSInputController, so the rig must exist before the targets are
// resolved; otherwise the result is null.
engine::SceneObject* PlayerObject(engine::Runtime& rt) {
  auto* input = rt.FindFirst<FPSInputController>();
  return input ? &input->object() : nullptr;
}

// A rifle held at the chest with its muzzle flash (hidden) at the barrel's end;
// it hangs on the chest bone, so it falls with the body.
engine::SceneObject* AddRifle(engine::Runtime& rt, engine::SceneObject* character, float height) {
  const float s = height / kReferenceHeight;
  auto* ragdoll = character->GetComponent<engine::Ragdoll>();
  // The chest is the ragdoll's Spine bone. Without a ragdoll, that bone or its object, the rifle
  // hangs on the character itself.
  const int chestIndex = ragdoll ? ragdoll->IndexOf(engine::HumanoidBone::Spine) : -1;
  engine::SceneObject* chest = chestIndex >= 0 ? ragdoll->bones()[static_cast<size_t>(chestIndex)].object.get() : nullptr;
  engine::SceneObject* rifle = rt.CreateObject("Rifle", chest ? chest : character);
  // Placed in world space from the character's own position and rotation, so the chest bone's pose
  // doesn't tilt or shift the rifle. At 1.8 m it sits 1.3 m up, 0.22 to the side and 0.35 ahead;
  // at 0.9 m these halve.
  rifle->transform().SetPosition(character->transform().position() +
                                 character->transform().rotation() * (engine::Vec3{0.22f, 1.3f, 0.35f} * s));
  rifle->transform().SetRotation(character->transform().rotation());
  // The mesh has an object of its own, so its stretched scale doesn't distort the flash, which is
  // its sibling.
  engine::SceneObject* body = rt.CreateObject("RifleMesh", rifle);
  body->transform().SetLocalScale(engine::Vec3{0.07f, 0.1f, 0.9f} * s);
  body->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box,
                                           engine::Material::Create("Lit", {0.12f, 0.12f, 0.12f, 1.f}));
  engine::SceneObject* flash = rt.CreateObject("MuzzleFlash", rifle);
  flash->transform().SetLocalPosition(engine::Vec3{0.f, 0.f, 0.6f} * s);
  flash->transform().SetLocalScale(engine::Vec3{0.5f, 0.5f, 0.7f} * s);
  flash->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Sphere,
                                            engine::Material::Create("Unlit", {1.f, 0.92f, 0.f, 1.f}));
  // The flash is returned while inactive; the caller passes it to the component that does the
  // shooting.
  flash->SetActive(false);
  return flash;
}

// Prepares a source that stays silent on creation. The clip is not set here: the callers give it
// to the attacking component as shotSound.
engine::AudioSource* AddShotSource(engine::SceneObject* character) {
  auto* source = character->AddComponent<engine::AudioSource>();
  source->playOnCreation = false;
  source->volume = 0.6f;
  return source;
}

void AddAttacker(engine::Runtime& rt, engine::SceneObject* levelRoot, const CharacterContent& content,
                 engine::SceneObject* character, engine::SceneObject* target) {
  const AttackContent& a = *content.attack;
  character->AddComponent<AIAlertSystem>();
  AddShotSource(character);
  auto* attack = character->AddComponent<AttackPlayerScript>();
  attack->shoot = a.shoot;
  attack->muzzleFlash = AddRifle(rt, character, content.height);
  attack->shotSound = engine::SynthesizedClip("shot");
  // Null when the content's target name matched no character, or when no player was found.
  attack->target = target;
  attack->canDamageTarget = a.canDamageTarget;
  attack->canReactAndRun = a.canReactAndRun;
  // Null when the content lists no escape points.
  attack->manager = AddPath(rt, levelRoot, content.name + "_Escape", a.escape);
  attack->useSameWayPoint = a.useSameWayPoint;
  attack->addOnCompletListner = a.addOnCompletListner;
  attack->yoyo = a.yoyo;
  attack->runAfterReactionTime = a.runAfterReactionTime;
}

void AddMission2Enemy(engine::Runtime& rt, engine::SceneObject* levelRoot, const CharacterContent& content,
                      engine::SceneObject* character, const std::vector<engine::SceneObject*>& targets) {
  const Mission2Content& m = *content.mission2;
  character->AddComponent<AIAlertSystem>();
  AddShotSource(character);
  auto* enemy = character->AddComponent<Mission2EnemyBehaviour>();
  enemy->manger = AddPath(rt, levelRoot, content.name + "_FiringPath", m.firingPath);
  enemy->muzzleFlash = AddRifle(rt, character, content.height);
  enemy->shotSound = engine::SynthesizedClip("shot");
  // Targets keep the order of the content. A name without a match still takes its place as an
  // empty entry, so the indices line up with the listed names.
  for (engine::SceneObject* target : targets) enemy->allEnemyTarget.emplace_back(target);
  enemy->canShoot = m.canShoot;
  enemy->timeToKillEnemy = m.timeToKillEnemy;
  enemy->canDamage = m.canDamage;
}

}  // namespace

void AddCombatBehaviours(engine::Runtime& rt, engine::SceneObject* levelRoot,
                            const std::vector<CharacterContent>& contents,
                            const std::vector<engine::SceneObject*>& characters) {
  // The loop is bounded by contents alone, so characters needs at least as many entries.
  for (size_t i = 0; i < contents.size(); ++i) {
    const CharacterContent& content = contents[i];
    engine::SceneObject* character = characters[i];
    // A character with none of the three settings gets nothing, not even a follower.
    if (content.patrol.empty() && !content.attack && !content.mission2) continue;
    // Added ahead of the attack components and also without a patrol: an attacker with no patrol
    // points has a follower with no path set yet.
    auto* follower = character->AddComponent<engine::PathFollower>();
    follower->speed = content.pathSpeed;
    character->AddComponent<engine::PathFollowerAnimation>();
    if (engine::WaypointPath* patrol = AddPath(rt, levelRoot, content.name + "_Patrol", content.patrol))
      follower->SetPath(patrol);
    // Attack settings take precedence: when a character has both kinds, the mission-2 settings are
    // ignored.
    if (content.attack) {
      const std::string& name = content.attack->target;
      // The player's name is tested first, so a character in the contents with that same name
      // can't be targeted here.
      engine::SceneObject* target =
          name == kPlayerTargetName ? PlayerObject(rt) : FindCharacter(contents, characters, name);
      AddAttacker(rt, levelRoot, content, character, target);
    } else if (content.mission2) {
      std::vector<engine::SceneObject*> targets;
      // Mission-2 targets are looked up among the characters only; the player's name gets no
      // special meaning here.
      for (const std::string& name : content.mission2->targets)
        targets.push_back(FindCharacter(contents, characters, name));
      AddMission2Enemy(rt, levelRoot, content, character, targets);
    }
  }
}

}  // namespace scenes
