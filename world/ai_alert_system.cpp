#include "world/ai_alert_system.h"

#include "platform/engine/objects/runtime.h"
#include "weapons/gun.h"

namespace {
constexpr float kGunLookupRetrySeconds = 0.015f;

// The scene's guns, gathered for all of its alert relays at once: a scene's
// guns (one per kind, the selected one shown) are built with it and only shown
// and hidden afterwards, so once some are gathered only their activity is
// read. While none lives the scene is searched again, at most once a frame,
// so a thousand relays waiting for a gun cost one walk, not a thousand.
class SceneGuns : public engine::System {
 public:
  explicit SceneGuns(engine::Runtime& runtime) : runtime_(runtime) {}

  Gun* FirstActive() {
    bool alive = false;
    for (const engine::Ref<Gun>& candidate : guns_)
      if (Gun* g = candidate.get()) {
        alive = true;
        if (g->object().activeInHierarchy()) return g;
      }
    if (alive || searchedFrame_ == runtime_.time().frameCount) return nullptr;
    searchedFrame_ = runtime_.time().frameCount;
    runtime_.FindAll(found_, true);
    guns_.assign(found_.begin(), found_.end());
    for (Gun* g : found_)
      if (g->object().activeInHierarchy()) return g;
    return nullptr;
  }
  void OnSceneUnload() override {
    guns_.clear();
    searchedFrame_ = -1;
  }

 private:
  engine::Runtime& runtime_;
  std::vector<engine::Ref<Gun>> guns_;
  std::vector<Gun*> found_;
  int searchedFrame_ = -1;
};
}  // namespace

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

Gun* AIAlertSystem::ActiveGun() { return runtime().system<SceneGuns>().FirstActive(); }

void AIAlertSystem::Listen() {
  if (listening_) return;
  gun->OnBulletFired.AddListener(this, &AIAlertSystem::OnBulletFired);
  listening_ = true;
}

void AIAlertSystem::OnBulletFired() { bulletFiired.Invoke(); }
