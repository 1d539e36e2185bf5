#include "platform/engine/render/primitive_mesh.h"

#include <cmath>

namespace engine {
namespace {
constexpr int kSegments = 24;  // around the Y axis
constexpr int kArcSteps = 8;   // per quarter circle of a profile

class MeshBuilder {
 public:
  uint32_t Vertex(const Vec3& position, const Vec3& normal) {
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(glm::normalize(normal));
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
  }
  // Adds the triangle wound so that it faces where its vertices' normals
  // point; a triangle with no area (at a pole or a seam) is left out.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh_.positions;
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::length(face) < 1e-7f) return;
    const auto& n = mesh_.normals;
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a-b-c-d around the quad
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  MeshData Take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

// A point of a profile revolved around Y: distance from the axis, height, and
// the normal's outward and upward parts.
struct ProfilePoint {
  float radius, y, normalOut, normalUp;
};

// Revolves a profile (top to bottom) around the Y axis.
MeshData Lathe(const std::vector<ProfilePoint>& profile) {
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> rings;
  for (const ProfilePoint& p : profile) {
    std::vector<uint32_t> ring;
    for (int j = 0; j <= kSegments; ++j) {
      const float phi = 2.f * kPi * static_cast<float>(j) / kSegments;
      const float c = std::cos(phi), s = std::sin(phi);
      ring.push_back(b.Vertex({p.radius * c, p.y, p.radius * s}, {p.normalOut * c, p.normalUp, p.normalOut * s}));
    }
    rings.push_back(std::move(ring));
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < kSegments; ++j) b.Quad(rings[i][j], rings[i + 1][j], rings[i + 1][j + 1], rings[i][j + 1]);
  return b.Take();
}

// Quarter circle of radius r about height centreY, from angle a0 to a1 (0 at
// the top pole, π/2 at the equator, π at the bottom pole).
void Arc(std::vector<ProfilePoint>& out, float r, float centreY, float a0, float a1) {
  for (int k = 0; k <= kArcSteps; ++k) {
    const float a = a0 + (a1 - a0) * static_cast<float>(k) / kArcSteps;
    out.push_back({r * std::sin(a), centreY + r * std::cos(a), std::sin(a), std::cos(a)});
  }
}

MeshData Sphere() {
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0.f, 0.f, kPi / 2.f);
  profile.pop_back();
  Arc(profile, 0.5f, 0.f, kPi / 2.f, kPi);
  return Lathe(profile);
}

MeshData Capsule() {
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0.5f, 0.f, kPi / 2.f);
  Arc(profile, 0.5f, -0.5f, kPi / 2.f, kPi);
  return Lathe(profile);
}

MeshData Cylinder() {
  return Lathe({
      {0.f, 1.f, 0.f, 1.f},
      {0.5f, 1.f, 0.f, 1.f},
      {0.5f, 1.f, 1.f, 0.f},
      {0.5f, -1.f, 1.f, 0.f},
      {0.5f, -1.f, 0.f, -1.f},
      {0.f, -1.f, 0.f, -1.f},
  });
}

MeshData Box() {
  MeshBuilder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.f, 1.f}) {
      Vec3 n(0.f);
      n[axis] = sign;
      Vec3 u(0.f), v(0.f);
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      const Vec3 centre = n * 0.5f;
      b.Quad(b.Vertex(centre - u - v, n), b.Vertex(centre + u - v, n), b.Vertex(centre + u + v, n),
             b.Vertex(centre - u + v, n));
    }
  return b.Take();
}

MeshData Plane() {
  MeshBuilder b;
  b.Quad(b.Vertex({-5.f, 0.f, -5.f}, kUp), b.Vertex({5.f, 0.f, -5.f}, kUp), b.Vertex({5.f, 0.f, 5.f}, kUp),
         b.Vertex({-5.f, 0.f, 5.f}, kUp));
  return b.Take();
}

MeshData Build(PrimitiveMesh kind) {
  switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere();
    case PrimitiveMesh::Capsule: return Capsule();
    case PrimitiveMesh::Cylinder: return Cylinder();
    case PrimitiveMesh::Plane: return Plane();
  }
  return {};
}
}  // namespace

const MeshData& PrimitiveMeshData(PrimitiveMesh kind) {
  static const MeshData meshes[] = {Build(PrimitiveMesh::Box), Build(PrimitiveMesh::Sphere),
                                    Build(PrimitiveMesh::Capsule), Build(PrimitiveMesh::Cylinder),
                                    Build(PrimitiveMesh::Plane)};
  return meshes[static_cast<int>(kind)];
}

}  // namespace engine
