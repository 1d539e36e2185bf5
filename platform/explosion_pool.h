// Explosions that throw ragdolls and push loose bodies, and a pool of
// reusable explosion effects.
//
// ApplyExplosion, at a centre: every collider in the sphere on the mask's
// layers that belongs to a body and that a line from the centre reaches first
// (anything nearer on the mask shields it) is sorted: a ragdoll body part adds
// its index to its ragdoll's list; a collider on a ragdoll's own object makes
// that ragdoll's entry whole-body for good (later parts do not change it);
// any other body is pushed once however many of its colliders lie inside, by
// an impulse explosion force of multiplier x force with the multiplier as the
// upwards modifier. Each ragdoll, in the order first met, then starts with a
// push of s x force, s = max(1 - distance / radius, 0.25) from the centre to
// its object, tilted up by s x force / 2, on its listed parts (none for whole
// body), with half that push as the overall force.
//
// ExplosionPool hands out a PooledExplosion: an inactive one of its own, or a
// new one spawned from its template when none is free, activated. Exploding it
// plays one of the pool's clips at random on the explosion's audio source,
// plays its particle systems (their lifetimes scaled as PlayExplosionParticles
// says) and applies the explosion at its position on its own mask. Once its
// particles and sounds are over it deactivates itself, free again.
#pragma once

#include <vector>

#include "platform/engine/audio/audio.h"
#include "platform/engine/physics/physics.h"

namespace engine {

void ApplyExplosion(PhysicsWorld& world, const Vec3& centre, float radius, float multiplier, float force,
                    LayerMask mask);

// For every active particle system on `effect` and below: its start-lifetime
// multiplier times (1 + multiplier) / 2, cleared and played.
void PlayExplosionParticles(SceneObject& effect, float multiplier);

class PooledExplosion : public Component {
 public:
  LayerMask explosionMask = kAllLayers;
  bool exploded() const { return exploded_; }
  void OnActivate() override { exploded_ = false; }
  void OnFrame() override;

 private:
  friend class ExplosionPool;
  bool exploded_ = false;
};

class ExplosionPool : public Component {
 public:
  std::vector<ClipPtr> clips;
  // Makes one pooled explosion (an object with a PooledExplosion); empty: a
  // burst of fire-coloured particles with an audio source.
  Prefab explosionTemplate;

  PooledExplosion* GetFreeExplosion();
  void Explode(PooledExplosion& explosion, float radius, float multiplier, float force);
  // Explosions made so far, busy or free.
  size_t size() const { return pool_.size(); }

 private:
  std::vector<Ref<PooledExplosion>> pool_;
};

}  // namespace engine
