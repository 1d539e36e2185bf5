// The action-camera kit's hit body: sits on a target a bullet can strike and
// supplies the effect spawned where the bullet lands.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

class HitBody : public Component {
 public:
  // The hit-effect template; may be empty.
  Prefab hitEffect;

  // Spawns the hit effect at `point` with `rotation` (world), as a child of
  // this object; nullptr when there is no template.
  SceneObject* SpawnHitEffect(const Vec3& point, const Quat& rotation) const {
    if (!hitEffect) return nullptr;
    return runtime().Spawn(hitEffect, point, rotation, &object());
  }
};

}  // namespace engine
