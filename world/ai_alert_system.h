// AIAlertSystem: an enemy's alert relay. It listens to the player's gun and
// raises bulletFiired once per player shot, so that the enemy's own behaviour
// components (added as run-time listeners) react to every shot of the level,
// wherever the enemy stands. It listens while it is active: deactivated it
// stops hearing shots, activated again it hears them again (once).
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"

class Gun;

class AIAlertSystem : public engine::Component {
 public:
  engine::Ref<Gun> gun;
  engine::Event<> bulletFiired;
  bool canNotAddEvent = false;

  void OnBulletFired();
  // Looks for the gun again; reschedules itself every 0.015 s until one exists.
  void AddGun();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void Listen();
  // The first gun active in the hierarchy, else null. A scene's guns (one per
  // kind, the selected one shown) are built with it and only shown and hidden
  // afterwards: they are gathered, shown or hidden, until some exist, and then
  // only their activity is read, so the retries while they are hidden do not
  // walk the scene.
  Gun* ActiveGun();

  std::vector<engine::Ref<Gun>> guns_;
  bool listening_ = false;
};
