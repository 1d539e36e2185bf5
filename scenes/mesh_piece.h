// A child object showing one primitive mesh in a lit colour, placed and sized
// in its parent's frame: the building block of the models made from primitives.
#pragma once

#include <string>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/mesh_renderer.h"

namespace scenes {

engine::MaterialPtr Lit(const engine::Color& color);

engine::MeshRenderer* AddPiece(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name,
                               engine::PrimitiveMesh mesh, const engine::Vec3& at, const engine::Vec3& size,
                               const engine::Color& color);

}  // namespace scenes
