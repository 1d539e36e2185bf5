/*
 * Builds a primitive's coarser index lists, each simplified from the list before it towards a
 * share of level 0's triangles; the vertices are only read.
 */
#include "platform/engine/render/mesh_levels.h"

#include <cassert>

#include <meshoptimizer.h>

namespace engine {

void MakeDetailLevels(ModelPrimitive& primitive) {
  assert(primitive.levels.size() == 1 && "a primitive's levels are made once, from its full triangle list");
  const size_t vertexCount = primitive.positions.size();
  std::vector<uint32_t>& full = primitive.levels.front();
  meshopt_optimizeVertexCache(full.data(), full.data(), full.size(), vertexCount);
  const size_t fullTriangles = full.size() / 3;
  const float* positions = &primitive.positions.front().x;
  for (size_t level = 1; level < kDetailLevelCount; ++level) {
    // A copy: adding the level below moves the list.
    const std::vector<uint32_t> from = primitive.levels.back();
    // Cut to whole triangles before the times 3: 10 triangles at 0.35 give 3, so 9 indices.
    const size_t target = static_cast<size_t>(static_cast<float>(fullTriangles) * kDetailLevels[level].triangleShare) * 3;
    if (target >= from.size()) {
      primitive.levels.push_back(from);
      continue;
    }
    std::vector<uint32_t> coarse(from.size());
    // The error limit can stop this above the target, so the buffer starts as long as the source
    // and is cut to the count returned.
    const size_t count = meshopt_simplify(coarse.data(), from.data(), from.size(), positions, vertexCount, sizeof(Vec3), target,
                                    kDetailLevels[level].error, 0, nullptr);
    coarse.resize(count);
    meshopt_optimizeVertexCache(coarse.data(), coarse.data(), coarse.size(), vertexCount);
    primitive.levels.push_back(std::move(coarse));
  }
}

}  // namespace engine
