/*
 * Selects one gun object by index, shows it and prepares its FPSEngineGun with the hit tags.
 */
#include "weapons/fps_engine_shooter_controller.h"

#include "platform/engine/base/log.h"
#include "weapons/fps_engine_gun.h"

void FPSEngineShooterController::InitGun() {
  // Cleared first, so either early return leaves no stale gun behind.
  currentGun = nullptr;
  const bool inList = currentGunIndex >= 0 && currentGunIndex < static_cast<int>(Guns.size());
  engine::SceneObject* gunObject = inList ? Guns[currentGunIndex].get() : nullptr;
  if (!gunObject) {
    engine::Log::Warning("No gun at index " + std::to_string(currentGunIndex));
    return;
  }
  // Guns at other indexes are not hidden here.
  gunObject->SetActive(true);
  currentGun = gunObject->GetComponent<FPSEngineGun>();
  if (!currentGun) {
    engine::Log::Warning("No gun at index " + std::to_string(currentGunIndex));
    return;
  }
  currentGun->InitGun(enemyHitTags, civilianHitTags);
}
