/*
 * Breaks the drone up in a single call, with exploded_ raised before any other work so that a
 * repeated call finds it set. Empty entries in either list are skipped.
 */
#include "world/explosion_effect_on_drone.h"

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"

void ExplosionEffectOnDrone::Explode() {
  if (exploded_) return;
  exploded_ = true;
  for (const engine::Ref<engine::MeshRenderer>& render : renders)
    if (render)
      for (engine::MaterialPtr& slot : render->materials) slot = blackMaterial;
  for (const engine::Ref<engine::SceneObject>& part : parts) {
    if (!part) continue;
    part->AddComponent<engine::PhysicsBody>();
    part->AddComponent<engine::BoxCollider>();
    part->SetParent(nullptr, true);
  }
  // The blast is centred on the drone itself and pushes only its own body; the loose parts get no
  // force here.
  if (auto* body = GetComponent<engine::PhysicsBody>())
    body->AddExplosionForce(60.f, transform().position(), 10.f, 0.f, engine::ForceMode::Force);
}
