// A bomb the player sets off by tapping it in the view: the primary button
// runs the explosion at the bomb itself, the secondary one hands it to the
// scene's explosion pool. A tap is a press and release over the bomb's own
// body that moved the pointer no further than a tap may, and that did not
// start on the UI, so the fire button and look drags never set a bomb off.
// A bomb goes off once; then its looks and colliders are off while its
// effects play out.
#pragma once

#include <array>
#include <optional>

#include "platform/engine/input/input.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/physics/physics.h"
#include "platform/explosion_pool.h"

class Bomb : public engine::Component {
 public:
  float radius = 10.f;
  float power = 8.f;
  engine::LayerMask explosionMask = engine::kDefaultRaycastLayers;
  engine::Ref<engine::ExplosionPool> expMan;
  engine::Ref<engine::PhysicsBody> rb;

  // The explosion at the bomb's position: plays its particle effects (their
  // lifetimes scaled by (1 + multiplier) / 2), throws the characters and
  // pushes the loose bodies that the blast reaches in the open.
  void startExplosion(float radius, float multiplier, float force);
  bool spent() const { return spent_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Press {
    engine::Vec2 at{0.f};
    float travel = 0.f;  // farthest the pointer went from `at`, pixels
    bool onUi = false;
  };
  void Track(engine::PointerButton button, std::optional<Press>& press);
  bool TapHitsOwnBody(const Press& press) const;
  void GoOffHere();
  void GoOffInPool(const Press& press);
  void Spend();

  std::array<std::optional<Press>, 2> presses_;  // primary, secondary
  bool spent_ = false;
};
