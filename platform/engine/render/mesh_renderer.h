// Mesh renderers: a primitive mesh drawn at its object's transform in the
// materials of its slots. It is drawn while it is active and enabled
// (isActiveAndEnabled): disabling the component hides it, and so does an
// inactive object. A primitive has one surface, drawn in the first slot's
// material (the "Lit" look in mid grey when there is none); further slots
// belong to the same surface in a model's data and are kept in order, so code
// that recolours every slot (a burnt look) finds them.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(PrimitiveMesh kind, MaterialPtr material = nullptr) : mesh(kind) {
    if (material) materials.push_back(std::move(material));
  }

  PrimitiveMesh mesh = PrimitiveMesh::Box;
  component_storage::PooledVector<MaterialPtr> materials;

  // The first slot's material; empty when there is none.
  const MaterialPtr& material() const;
  // Puts `material` in the first slot, adding the slot when there is none.
  void SetMaterial(MaterialPtr material);
  // The colour the surface is drawn in.
  Color surfaceColor() const;
  const MeshData& meshData() const { return PrimitiveMeshData(mesh); }

  // Listed in the RenderRegistry while active and enabled.
  void OnActivate() override;
  void OnDeactivate() override;
};

}  // namespace engine
