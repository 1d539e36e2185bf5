/*
 * Reads and replaces a renderer's first material slot, the one its surface is drawn in, and keeps
 * the renderer in the RenderRegistry while it is active.
 */
#include "platform/engine/render/mesh_renderer.h"

#include "platform/engine/render/render_registry.h"

namespace engine {

const MaterialPtr& MeshRenderer::material() const {
  // Static because a reference is returned, which must outlive the call when there are no slots.
  static const MaterialPtr none;
  return materials.empty() ? none : materials.front();
}

void MeshRenderer::SetMaterial(MaterialPtr material) {
  if (materials.empty()) materials.push_back(std::move(material));
  else materials.front() = std::move(material);
}

Color MeshRenderer::surfaceColor() const {
  const MaterialPtr& m = material();
  return m ? m->color() : Color{0.5f, 0.5f, 0.5f, 1.f};
}

void MeshRenderer::OnActivate() { RenderRegistry::Of(runtime()).Add(*this); }

void MeshRenderer::OnDeactivate() {
  if (auto* registry = runtime().findSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
