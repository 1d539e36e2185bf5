/*
 * Finds an active gun, subscribes to its shot event and passes each shot on through bulletFiired.
 * Activation looks once; if no gun is active, AddGun keeps rescheduling itself until one is.
 * Listen and OnDeactivate share listening_, which keeps the relay from subscribing twice.
 */
#include "world/ai_alert_system.h"

#include "platform/engine/objects/runtime.h"
#include "weapons/gun.h"

namespace {
constexpr float kGunLookupRetrySeconds = 0.015f;
}

void AIAlertSystem::OnCreate() { RegisterOperation("AddGun", &AIAlertSystem::AddGun); }

void AIAlertSystem::OnActivate() {
  if (canNotAddEvent) return;
  if (!gun) gun = ActiveGun();
  if (gun)
    Listen();
  else if (!IsInvoking("AddGun"))
    Invoke("AddGun", kGunLookupRetrySeconds);
}

void AIAlertSystem::OnDeactivate() {
  // A retry left pending could subscribe the relay again while it is switched off.
  CancelInvoke("AddGun");
  if (gun && listening_) gun->OnBulletFired.RemoveListener(this, &AIAlertSystem::OnBulletFired);
  listening_ = false;
}

void AIAlertSystem::AddGun() {
  gun = ActiveGun();
  if (gun)
    Listen();
  else
    Invoke("AddGun", kGunLookupRetrySeconds);
}

Gun* AIAlertSystem::ActiveGun() {
  if (guns_.empty()) {
    std::vector<Gun*> found;
    runtime().FindAll(found, true);
    guns_.assign(found.begin(), found.end());
  }
  for (const engine::Ref<Gun>& candidate : guns_)
    if (Gun* g = candidate.get(); g && g->object().activeInHierarchy()) return g;
  return nullptr;
}

void AIAlertSystem::Listen() {
  if (listening_) return;
  gun->OnBulletFired.AddListener(this, &AIAlertSystem::OnBulletFired);
  listening_ = true;
}

void AIAlertSystem::OnBulletFired() { bulletFiired.Invoke(); }
