// A drone that burns black and falls apart: its renderers take the burnt
// material in every slot, each listed part becomes a loose body with a box
// collider and leaves its parent, and the drone's own body (if any) takes a
// blast. A drone falls apart once; a second Explode does nothing.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"

class ExplosionEffectOnDrone : public engine::Component {
 public:
  engine::MaterialPtr blackMaterial;
  std::vector<engine::Ref<engine::SceneObject>> parts;  // the pieces that fly apart
  std::vector<engine::Ref<engine::MeshRenderer>> renders;

  void Explode();
  bool exploded() const { return exploded_; }

 private:
  bool exploded_ = false;
};
