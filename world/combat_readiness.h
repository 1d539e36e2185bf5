// Whether a shooting or fleeing character can still act: it is alive and not
// lying loose in its ragdoll (a blast throws characters without killing them).
#pragma once

#include "platform/ragdoll.h"
#include "world/enemy_health_manager.h"

inline bool CanStillAct(const EnemyHealthManager* health) {
  if (!health || health->m_Health <= 0) return false;
  auto* ragdoll = health->GetComponent<engine::Ragdoll>();
  return !(ragdoll && ragdoll->isFullRagdoll());
}
