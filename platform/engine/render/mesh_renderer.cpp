#include "platform/engine/render/mesh_renderer.h"

namespace engine {

const MaterialPtr& MeshRenderer::material() const {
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

}  // namespace engine
