/*
 * Bursts the barrel once: collects the colliders in reach, frees the fire, switches the barrel
 * off, then damages each health component found.
 */
#include "world/barrel_explosion_script.h"

#include <algorithm>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"
#include "world/enemy_health_manager.h"

void BarrelExplosionScript::DoAction() {
  if (!object().activeSelf()) return;  // spent
  std::vector<engine::Collider*> reached =
      engine::PhysicsWorld::Of(runtime()).OverlapSphere(transform().position(), radius, engine::kAllLayers);
  if (fireParticle) {
    fireParticle->SetActive(true);
    // Detached with its world pose kept; as a child it would go dark with the barrel.
    fireParticle->SetParent(nullptr, true);
  }
  // Switched off before any damage, so a chain of blasts leading back here stops at the first
  // check.
  object().SetActive(false);
  // A character with several colliders on its own object is still hurt once.
  std::vector<EnemyHealthManager*> hurt;
  for (engine::Collider* collider : reached) {
    if (!collider) continue;
    auto* health = collider->object().GetComponent<EnemyHealthManager>();
    if (!health || std::find(hurt.begin(), hurt.end(), health) != hurt.end()) continue;
    hurt.push_back(health);
    health->ApplyDamage(10, false);
  }
}
