/*
 * Creates a child object, places and scales it in its parent's frame, and gives it a renderer with
 * a lit material of the wanted colour; the renderer is returned so that callers can adjust it.
 */
#include "scenes/mesh_piece.h"

namespace scenes {

engine::MaterialPtr Lit(const engine::Color& color) { return engine::Material::Create("Lit", color); }

engine::MeshRenderer* AddPiece(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name,
                               engine::PrimitiveMesh mesh, const engine::Vec3& at, const engine::Vec3& size,
                               const engine::Color& color) {
  engine::SceneObject* piece = rt.CreateObject(name, parent);
  piece->transform().SetLocalPosition(at);
  piece->transform().SetLocalScale(size);
  return piece->AddComponent<engine::MeshRenderer>(mesh, Lit(color));
}

}  // namespace scenes
