/*
 * Checks the built-in meshes in both levels of detail against a table of shapes: their size, unit
 * normals, valid indices and triangles that face outwards. A second test compares the triangle
 * counts of the curved shapes between the two levels.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/render/primitive_mesh.h"

using engine::MeshData;
using engine::PrimitiveMesh;
using engine::Vec3;

namespace {
struct Shape {
  PrimitiveMesh kind;
  const char* name;
  // Distance from the origin to each side; the meshes are centred, so the lowest corner is the
  // negative of this.
  Vec3 halfExtents;
  // False for a surface that encloses no volume, which skips the outward and area checks.
  bool closed;
};
const Shape kShapes[] = {
    {PrimitiveMesh::Box, "box", {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Sphere, "sphere", {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveMesh::Capsule, "capsule", {0.5f, 1.f, 0.5f}, true},
    {PrimitiveMesh::Cylinder, "cylinder", {0.5f, 1.f, 0.5f}, true},
    {PrimitiveMesh::Plane, "plane", {5.f, 0.f, 5.f}, false},
};
}  // namespace

TEST(PrimitiveMeshTest, EachMeshHasItsSizeUnitNormalsAndTrianglesFacingOutwardsInEitherDetail) {
  for (const engine::MeshDetail detail : {engine::MeshDetail::Full, engine::MeshDetail::Coarse}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(shape.name) + (detail == engine::MeshDetail::Coarse ? " (coarse)" : ""));
      const MeshData& mesh = engine::PrimitiveMeshData(shape.kind, detail);
      ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
      ASSERT_GT(mesh.triangleCount(), 0u);
      ASSERT_EQ(mesh.indices.size() % 3, 0u);

      // Starts inside out, so the first vertex replaces both bounds.
      Vec3 low(1e9f), high(-1e9f);
      for (size_t i = 0; i < mesh.positions.size(); ++i) {
        low = glm::min(low, mesh.positions[i]);
        high = glm::max(high, mesh.positions[i]);
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.f, 1e-4f);
      }
      EXPECT_NEAR(glm::length(high - shape.halfExtents), 0.f, 1e-4f);
      EXPECT_NEAR(glm::length(low + shape.halfExtents), 0.f, 1e-4f);

      // Every triangle faces away from the centre and along its vertices' normals;
      // the face vectors of a closed surface add up to nothing.
      Vec3 areaSum(0.f);
      for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Has to come before the lookups below, which would read past the end with a bad index.
        ASSERT_LT(std::max({a, b, c}), mesh.positions.size());
        // Points to the side given by the order a, b, c and is twice the triangle's area long; the
        // factor does not matter for a sign or a sum of zero.
        const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
        const Vec3 middle = (mesh.positions[a] + mesh.positions[b] + mesh.positions[c]) / 3.f;
        EXPECT_GT(glm::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0.f);
        // The middle serves as the outward direction because the closed shapes are convex around
        // the origin. On the plane it lies in the surface, so the product would be 0.
        if (shape.closed) {
          EXPECT_GT(glm::dot(face, middle), 0.f);
        }
        areaSum += face;
      }
      if (shape.closed) {
        // On the box, for example, the top adds (0, 2, 0) and the bottom (0, -2, 0). A hole or a
        // flipped triangle would leave a remainder.
        EXPECT_LT(glm::length(areaSum), 1e-3f);
      }
    }
  }
}

TEST(PrimitiveMeshTest, CoarseCurvedMeshesHaveAtMostHalfTheTriangles) {
  for (const PrimitiveMesh kind : {PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder})
    EXPECT_LE(engine::PrimitiveMeshData(kind, engine::MeshDetail::Coarse).triangleCount() * 2,
              engine::PrimitiveMeshData(kind).triangleCount());
}
