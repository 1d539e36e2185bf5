/*
 * Turns one level's layout into a tree of scene objects under a single inactive root, and returns
 * the handles needed to start play there. BuildLevel runs the steps in a fixed order: ground,
 * boxes and props first, then barrels, bombs, drones and helicopters, then the characters, and
 * last the start poses. Props come before characters because a rider is built as a child of its
 * vehicle, which is looked up among the props by name. Combat behaviours are added after the
 * character loop, since they take the whole cast at once.
 */
#include "scenes/level_builder.h"

#include <string>

#include "core/deployment_settings.h"
#include "core/game_manager.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/humanoid_character.h"
#include "scenes/character_behaviours.h"
#include "scenes/combat_behaviours.h"
#include "scenes/destructible_builder.h"
#include "scenes/explosion_effects.h"
#include "scenes/prop_builder.h"
#include "world/barrel_explosion_script.h"
#include "world/enemy_health_manager.h"

namespace scenes {

namespace {

engine::MaterialPtr Lit(const engine::Color& color) { return engine::Material::Create("Lit", color); }

void AddSolidBox(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name, const engine::Vec3& centre,
                 const engine::Vec3& size, float yaw, const engine::Color& color, engine::Surface surface) {
  // The size goes to the collider and, separately, to the scale of a child that carries the mesh.
  // The box object itself is never scaled, so the size is not applied to the collider a second
  // time.
  engine::SceneObject* box = rt.CreateObject(name, parent);
  box->transform().SetPosition(centre);
  box->transform().SetEulerAngles({0.f, yaw, 0.f});
  box->AddComponent<engine::BoxCollider>()->SetSize(size);
  engine::SceneObject* view = rt.CreateObject(name + "Mesh", box);
  view->transform().SetLocalScale(size);
  engine::MaterialPtr material = Lit(color);
  // The surface kind is recorded on the material of the mesh child; the collider's object is not
  // told of it here.
  material->SetSurface(surface);
  view->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, material);
}

void AddBarrel(engine::Runtime& rt, engine::SceneObject* parent, const BarrelContent& content, int index) {
  engine::SceneObject* barrel = rt.CreateObject("Barrel_" + std::to_string(index), parent);
  // Content gives the barrel's foot. The lift of 0.6 is half the collider's height of 1.2, so a
  // barrel at y = 0 has a collider from 0 to 1.2. Change the two numbers together.
  barrel->transform().SetPosition(content.position + engine::Vec3{0.f, 0.6f, 0.f});
  auto* collider = barrel->AddComponent<engine::CapsuleCollider>();
  collider->SetRadius(0.4f);
  collider->SetHeight(1.2f);
  engine::SceneObject* view = rt.CreateObject("BarrelMesh", barrel);
  view->transform().SetLocalScale({0.8f, 0.6f, 0.8f});
  view->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder, Lit({0.75f, 0.12f, 0.08f, 1.f}));
  auto* script = barrel->AddComponent<BarrelExplosionScript>();
  script->radius = content.radius;

  // The blast is attached to the fire object, and the script keeps only that object. It is
  // switched off here, so the barrel stands unlit until something activates the fire.
  engine::SceneObject* fire = AddFireEffect(rt, barrel);
  AddBlastEffect(rt, fire);
  fire->SetActive(false);
  script->fireParticle = fire;
}

// What a character wears: enemies are guards, or officers by a leader's
// title; bystanders are civilians, or workers by a trade's name.
engine::HumanoidRole RoleFor(const CharacterContent& content) {
  // Matching is by case-sensitive substring anywhere in the name: "Boss_2" matches "Boss", while
  // "boss" does not. Renaming a character in the content can therefore change its clothes.
  const auto named = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (content.name.find(w) != std::string::npos) return true;
    return false;
  };
  // The kind is tested before the name, so the trade words count only for those who are not
  // enemies: "Driver" gives a Worker for a bystander but a Guard for an enemy.
  if (content.kind == CivilianType::ENEMEY)
    return named({"Officer", "Lieutenant", "Boss", "Leader", "Envoy", "Buyer", "Dealer"}) ? engine::HumanoidRole::Officer
                                                                                          : engine::HumanoidRole::Guard;
  return named({"Engineer", "Docker", "Mechanic", "Watchm", "Worker", "Driver", "Porter"}) ? engine::HumanoidRole::Worker
                                                                                            : engine::HumanoidRole::Civilian;
}

// A rider is built under its vehicle, placed in the vehicle's frame.
engine::SceneObject* AddCharacter(engine::Runtime& rt, engine::SceneObject* parent, const CharacterContent& content,
                                  engine::SceneObject* vehicle) {
  engine::HumanoidCharacterSettings settings;
  settings.name = content.name;
  settings.height = content.height;
  settings.color = content.color;
  settings.role = RoleFor(content);
  // A roamer's root collider is its character controller, which rays pass as they pass the usual capsule.
  const bool ownRootCollider = NeedsOwnRootCollider(content);
  // The capsule is left out for a character that needs its own root collider, so the root does not
  // carry both.
  settings.rootCapsule = !ownRootCollider;
  engine::SceneObject* character = engine::BuildHumanoidCharacter(rt, settings, vehicle ? vehicle : parent);
  if (ownRootCollider) character->SetLayer(engine::kIgnoreRaycastLayer);
  // The same content fields are read in two frames: relative to the vehicle for a rider, in world
  // space for anyone else. A position of {0, 1, 0} is one unit above the vehicle's origin in the
  // first case and one above the world's in the second.
  if (vehicle) {
    character->transform().SetLocalPosition(content.position);
    character->transform().SetLocalEulerAngles({0.f, content.facing, 0.f});
  } else {
    character->transform().SetPosition(content.position);
    character->transform().SetEulerAngles({0.f, content.facing, 0.f});
  }
  // A shot counts on a bystander or vehicle only where it strikes the collider
  // that carries the health, so their root capsule stands in the ray's way;
  // other kinds let rays through it to the bones.
  if (content.kind == CivilianType::LOCAL || content.kind == CivilianType::CAR) {
    // This must follow the roamer's layer change above: a roaming bystander ends on the default
    // layer, while a roaming enemy stays on the one rays ignore. The tag does not separate foes
    // from bystanders; civilianType on the health component does.
    character->SetLayer(engine::kDefaultLayer);
    character->SetTag("Enemy");
  }
  // A roamer plays legacy clips instead of an animator and has no body to keep out of its ragdoll's way.
  if (!ownRootCollider) character->AddComponent<engine::Animator>(engine::HumanoidAnimatorDefinition());
  auto* health = character->AddComponent<EnemyHealthManager>();
  health->civilianType = content.kind;
  health->health = content.health;
  health->destroyOnKill = content.destroyOnKill;
  if (!ownRootCollider) character->AddComponent<ThirPersonRagdollUser>();
  if (health->civilianType == CivilianType::ENEMEY) character->AddComponent<OffscreenIndicatorEnemies>();
  // Behaviours come last, when the health and any animator, ragdoll and indicator are already on
  // the character.
  AddCharacterBehaviour(rt, parent, character, content, DeploymentSettings::Current().debugKeys);
  return character;
}

}  // namespace

LevelObjects BuildLevel(engine::Runtime& rt, const LevelContent& level, int index) {
  LevelObjects objects;
  engine::SceneObject* root = rt.CreateObject("Level_" + std::to_string(index));
  // Switched off before anything is put under it, so the level is assembled while inactive.
  // Nothing in this function turns it on.
  root->SetActive(false);
  objects.root = root;
  const LevelLayout& layout = level.layout;
  // The centre lies half the thickness below zero, which puts the top face at y = 0: a ground 2
  // thick is centred at -1.
  AddSolidBox(rt, root, "Ground", {0.f, -layout.groundSize.y * 0.5f, 0.f}, layout.groundSize, 0.f, layout.groundColor,
              layout.groundSurface);
  for (const BoxContent& box : layout.boxes)
    AddSolidBox(rt, root, box.name, box.position, box.size, box.yaw, box.color, box.surface);
  // Entry i is the object built from layout.props[i]; the vehicle lookup below relies on the two
  // lists keeping the same order.
  std::vector<engine::SceneObject*> props;
  for (size_t i = 0; i < layout.props.size(); ++i) props.push_back(BuildProp(rt, root, layout.props[i], static_cast<int>(i)));
  auto vehicleNamed = [&](const std::string& name) -> engine::SceneObject* {
    // An empty or unknown name gives null, and the character is then placed as one on foot, with
    // its position read in world space. If two props share a name, the first is taken.
    if (name.empty()) return nullptr;
    for (size_t i = 0; i < layout.props.size(); ++i)
      if (layout.props[i].name == name) return props[i];
    return nullptr;
  };
  for (size_t i = 0; i < layout.barrels.size(); ++i) AddBarrel(rt, root, layout.barrels[i], static_cast<int>(i));
  // The pool is made once for all bombs, ahead of them, and only in levels that have any.
  if (!layout.bombs.empty()) AddExplosionPool(rt, root);
  for (size_t i = 0; i < layout.bombs.size(); ++i) AddBomb(rt, root, layout.bombs[i], static_cast<int>(i));
  for (const VehicleContent& drone : layout.drones) AddDrone(rt, root, drone);
  for (const VehicleContent& helicopter : layout.helicopters) AddHelicopter(rt, root, helicopter);
  std::vector<engine::SceneObject*> characters;
  for (const CharacterContent& character : layout.characters)
    characters.push_back(AddCharacter(rt, root, character, vehicleNamed(character.ridesOn)));
  // Both lists are in the same order, so an entry of the content and the built object at the same
  // index belong together. Skipping a character in the loop above would break that pairing.
  AddCombatBehaviours(rt, root, layout.characters, characters);

  objects.playerStart = rt.CreateObject("PlayerStart", root);
  objects.playerStart->transform().SetPosition(level.gameplay.playerStart.position);
  objects.playerStart->transform().SetEulerAngles(level.gameplay.playerStart.eulerAngles);
  if (level.gameplay.cameraSpawnEuler) {
    objects.cameraSpawn = rt.CreateObject("CameraSpawn", root);
    objects.cameraSpawn->transform().SetLocalEulerAngles(*level.gameplay.cameraSpawnEuler);
  }
  return objects;
}

}  // namespace scenes
