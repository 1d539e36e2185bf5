// AIAlertSystem: an enemy's alert relay. It listens to the player's gun and
// raises bulletFiired once per player shot, so that the enemy's own behaviour
// components (added as run-time listeners) react to every shot of the level,
// wherever the enemy stands. It listens while it is active: deactivated it
// stops hearing shots, activated again it hears them again (once).
#pragma once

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
  // The first gun active in the hierarchy, else null; the scene's guns are
  // gathered once for all of its relays.
  Gun* ActiveGun();

  bool listening_ = false;
};
