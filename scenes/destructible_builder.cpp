/*
 * Builds the level's explosive objects from primitive pieces, a box collider and a script that is
 * told what to blow up. Drones and helicopters share a root that carries collider and health, and
 * their effects are made in advance, kept inactive and set off through the health's ondeath. A
 * bomb has no health here: its script gets a radius and a power, and its blast waits to be played.
 */
#include "scenes/destructible_builder.h"

#include <string>

#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/explosion_pool.h"
#include "scenes/explosion_effects.h"
#include "scenes/mesh_piece.h"
#include "world/bomb.h"
#include "world/destroy_helicopter_after_delay.h"
#include "world/enemy_health_manager.h"
#include "world/explosion_effect_on_drone.h"

namespace scenes {

namespace {

// A vehicle that the gun can shoot: its own collider carries the health.
EnemyHealthManager* AddVehicleRoot(engine::SceneObject* root, const VehicleContent& content, const engine::Vec3& hull) {
  root->transform().SetPosition(content.position);
  root->transform().SetEulerAngles({0.f, content.yaw, 0.f});
  root->SetTag("Enemy");
  root->SetLayer(engine::kDefaultLayer);
  // The collider sits on the same object as the health. It is sized by the hull alone: a drone's
  // box reaches 0.6 from the centre, while its rotors are centred 0.7 out along each axis.
  root->AddComponent<engine::BoxCollider>()->SetSize(hull);
  auto* health = root->AddComponent<EnemyHealthManager>();
  // Drones and helicopters alike are counted as CAR.
  health->civilianType = CivilianType::CAR;
  health->health = content.health;
  return health;
}

}  // namespace

// The clip list has a single entry, so the pool has one sound to draw on.
void AddExplosionPool(engine::Runtime& rt, engine::SceneObject* parent) {
  engine::SceneObject* pool = rt.CreateObject("ExplosionPool", parent);
  pool->AddComponent<engine::ExplosionPool>()->clips = {engine::SynthesizedClip("explosion")};
}

// The index only serves to tell the objects apart: index 2 gives "Bomb_2".
void AddBomb(engine::Runtime& rt, engine::SceneObject* parent, const BombContent& content, int index) {
  engine::SceneObject* bomb = rt.CreateObject("Bomb_" + std::to_string(index), parent);
  // Lifts the bomb by half its 0.7 height, so the content's position marks the ground it stands
  // on: at y = 0 the case runs from 0 to 0.7.
  bomb->transform().SetPosition(content.position + engine::Vec3{0.f, 0.35f, 0.f});
  bomb->AddComponent<engine::BoxCollider>()->SetSize({0.9f, 0.7f, 0.6f});
  // Kinematic, so the bomb stays where the layout puts it instead of falling or being pushed.
  bomb->AddComponent<engine::PhysicsBody>()->SetKinematic(true);
  AddPiece(rt, bomb, "BombCase", engine::PrimitiveMesh::Box, {0.f, 0.f, 0.f}, {0.9f, 0.7f, 0.6f},
           {0.22f, 0.24f, 0.2f, 1.f});
  AddPiece(rt, bomb, "BombLight", engine::PrimitiveMesh::Sphere, {0.f, 0.4f, 0.f}, {0.15f, 0.15f, 0.15f},
           {1.f, 0.1f, 0.05f, 1.f});
  // The blast object stays active, so it is made with onActivation false; otherwise it would go
  // off as soon as the level starts.
  AddBlastEffect(rt, bomb, 1.5f, false);
  auto* script = bomb->AddComponent<Bomb>();
  script->radius = content.radius;
  script->power = content.power;
}

void AddDrone(engine::Runtime& rt, engine::SceneObject* parent, const VehicleContent& content) {
  engine::SceneObject* drone = rt.CreateObject("Drone_" + content.name, parent);
  EnemyHealthManager* health = AddVehicleRoot(drone, content, {1.2f, 0.4f, 1.2f});
  drone->AddComponent<engine::PhysicsBody>()->SetUseGravity(false);  // hovers until it dies
  auto* effect = drone->AddComponent<ExplosionEffectOnDrone>();
  effect->blackMaterial = Lit({0.06f, 0.06f, 0.06f, 1.f});
  const engine::Color body{0.3f, 0.32f, 0.36f, 1.f}, rotor{0.12f, 0.12f, 0.14f, 1.f};
  // The renders list ends with five entries, the hull and four rotors, while parts holds only the
  // four rotors. A new piece has to be added to whichever list should include it.
  effect->renders.emplace_back(
      AddPiece(rt, drone, "DroneHull", engine::PrimitiveMesh::Box, {0.f, 0.f, 0.f}, {0.8f, 0.3f, 0.8f}, body));
  int arm = 0;
  for (const engine::Vec3 at : {engine::Vec3{0.7f, 0.1f, 0.7f}, engine::Vec3{-0.7f, 0.1f, 0.7f},
                                engine::Vec3{0.7f, 0.1f, -0.7f}, engine::Vec3{-0.7f, 0.1f, -0.7f}}) {
    engine::MeshRenderer* blade = AddPiece(rt, drone, "DroneRotor_" + std::to_string(arm++),
                                           engine::PrimitiveMesh::Cylinder, at, {0.6f, 0.05f, 0.6f}, rotor);
    effect->renders.emplace_back(blade);
    effect->parts.emplace_back(&blade->object());
  }
  // This blast keeps the default of playing on activation, so it is switched off here and the
  // death handler plays it by switching it on.
  engine::SceneObject* blast = AddBlastEffect(rt, drone, 0.6f);
  blast->SetActive(false);
  engine::Ref<ExplosionEffectOnDrone> onDeath(effect);
  engine::Ref<engine::SceneObject> blastRef(blast);
  // The two references are tested separately, so losing one does not stop the other. The blast is
  // started before Explode runs.
  health->ondeath.Wire([onDeath, blastRef] {
    if (blastRef) blastRef->SetActive(true);
    if (onDeath) onDeath->Explode();
  });
}

void AddHelicopter(engine::Runtime& rt, engine::SceneObject* parent, const VehicleContent& content) {
  engine::SceneObject* helicopter = rt.CreateObject("Helicopter_" + content.name, parent);
  EnemyHealthManager* health = AddVehicleRoot(helicopter, content, {2.4f, 2.f, 6.f});
  const engine::Color paint{0.28f, 0.34f, 0.24f, 1.f}, dark{0.1f, 0.1f, 0.1f, 1.f};
  // Lengthwise the cabin spans -0.8 to 2.4 and the tail boom -4.2 to -0.6, so they overlap by 0.2
  // and leave no gap. The window's outer face is flush with the cabin's front at 2.4.
  AddPiece(rt, helicopter, "Cabin", engine::PrimitiveMesh::Box, {0.f, 0.f, 0.8f}, {2.2f, 1.8f, 3.2f}, paint);
  AddPiece(rt, helicopter, "Window", engine::PrimitiveMesh::Box, {0.f, 0.3f, 2.35f}, {1.8f, 0.8f, 0.1f},
           {0.3f, 0.45f, 0.55f, 1.f});
  AddPiece(rt, helicopter, "TailBoom", engine::PrimitiveMesh::Box, {0.f, 0.3f, -2.4f}, {0.5f, 0.5f, 3.6f}, paint);
  AddPiece(rt, helicopter, "TailFin", engine::PrimitiveMesh::Box, {0.f, 0.9f, -4.f}, {0.15f, 1.2f, 0.6f}, paint);
  AddPiece(rt, helicopter, "Rotor", engine::PrimitiveMesh::Box, {0.f, 1.1f, 0.6f}, {7.f, 0.06f, 0.3f}, dark);
  AddPiece(rt, helicopter, "Skids", engine::PrimitiveMesh::Box, {0.f, -1.f, 0.8f}, {2.f, 0.1f, 3.f}, dark);
  // Blast and fire share one inactive parent, so a single activation starts both.
  engine::SceneObject* explosion = rt.CreateObject("HelicopterExplosion", helicopter);
  AddBlastEffect(rt, explosion, 2.f);
  AddFireEffect(rt, explosion, 2.f);
  explosion->SetActive(false);
  // Unlike the drone's, this death handler does not switch the effect on itself. The script
  // receives both the helicopter and the explosion, and the handler only calls its Explode.
  auto* fall = helicopter->AddComponent<DestroyHelicopterAfterDelay>();
  fall->obj = helicopter;
  fall->explosion = explosion;
  engine::Ref<DestroyHelicopterAfterDelay> onDeath(fall);
  health->ondeath.Wire([onDeath] {
    if (onDeath) onDeath->Explode();
  });
}

}  // namespace scenes
