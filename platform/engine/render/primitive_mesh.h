// The primitive meshes a mesh renderer can show, as vertex data for a renderer.
// Sizes, in the object's own frame (before its scale), centred on its origin:
//   Box       a 1 m cube;
//   Sphere    radius 0.5 m;
//   Capsule   2 m tall along Y, radius 0.5 m (hemispheres centred at y = ±0.5);
//   Cylinder  2 m tall along Y, radius 0.5 m, flat caps;
//   Plane     10 m × 10 m in XZ at y = 0, facing +Y.
// Normals are unit length. Triangles are wound so that cross(b − a, c − a)
// points outwards, which in our left-handed frame is clockwise seen from
// outside (an OpenGL renderer using the camera's matrices culls with
// glFrontFace(GL_CW)). The data is built once and shared for the process's life.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/base/math.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane };

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // one per position
  std::vector<uint32_t> indices;  // three per triangle
  size_t triangleCount() const { return indices.size() / 3; }
};

// Full detail for near views; coarse cuts curved meshes into far fewer
// triangles, for things that cover few pixels or only cast shadows.
enum class MeshDetail { Full, Coarse };

const MeshData& PrimitiveMeshData(PrimitiveMesh kind, MeshDetail detail = MeshDetail::Full);

}  // namespace engine
