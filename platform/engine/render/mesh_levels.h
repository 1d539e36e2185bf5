// Levels of detail of a model's primitives, made when the model is read:
// each level keeps the vertices and simplifies the triangles of the one
// before (meshoptimizer), keeping the shape within an error, so that a far
// figure costs a few hundred triangles.
// Level 0 stays every triangle, in an order that suits the vertex cache.
#pragma once

#include <iterator>

#include "platform/engine/render/model.h"

namespace engine {

// Share of level 0's triangles each level aims for, and the largest error
// (share of the primitive's size) it may make on the way.
struct DetailLevel {
  float triangleShare;
  float error;
};
inline constexpr DetailLevel kDetailLevels[] = {{1.f, 0.f}, {0.35f, 0.01f}, {0.1f, 0.05f}};
inline constexpr size_t kDetailLevelCount = std::size(kDetailLevels);

// Fills `primitive.levels` from its level 0, which must be there.
void MakeDetailLevels(ModelPrimitive& primitive);

}  // namespace engine
