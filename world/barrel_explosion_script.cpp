#include "world/barrel_explosion_script.h"

#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"
#include "world/enemy_health_manager.h"

void BarrelExplosionScript::DoAction() {
  std::vector<engine::Collider*> reached =
      engine::PhysicsWorld::Of(runtime()).OverlapSphere(transform().position(), radius, engine::kAllLayers);
  if (fireParticle) {
    fireParticle->SetActive(true);
    fireParticle->SetParent(nullptr, true);
  }
  object().SetActive(false);
  for (engine::Collider* collider : reached)
    if (collider)
      if (auto* health = collider->object().GetComponent<EnemyHealthManager>()) health->ApplyDamage(10, false);
}
