#include "platform/engine/render/primitive_mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {
// How finely curved meshes are cut: around the Y axis, and per quarter circle of a profile.
struct Fineness {
  int segments, arcSteps;
};
constexpr Fineness kFull{24, 8};
constexpr Fineness kCoarse{12, 3};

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
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  MeshBuilder b;
  std::vector<std::vector<uint32_t>> rings;
  for (const ProfilePoint& p : profile) {
    std::vector<uint32_t> ring;
    for (int j = 0; j <= segments; ++j) {
      const float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      const float c = std::cos(phi), s = std::sin(phi);
      ring.push_back(b.Vertex({p.radius * c, p.y, p.radius * s}, {p.normalOut * c, p.normalUp, p.normalOut * s}));
    }
    rings.push_back(std::move(ring));
  }
  for (size_t i = 0; i + 1 < rings.size(); ++i)
    for (int j = 0; j < segments; ++j) b.Quad(rings[i][j], rings[i + 1][j], rings[i + 1][j + 1], rings[i][j + 1]);
  return b.Take();
}

// Quarter circle of radius r about height centreY, from angle a0 to a1 (0 at
// the top pole, π/2 at the equator, π at the bottom pole).
void Arc(std::vector<ProfilePoint>& out, float r, float centreY, float a0, float a1, int steps) {
  for (int k = 0; k <= steps; ++k) {
    const float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
    out.push_back({r * std::sin(a), centreY + r * std::cos(a), std::sin(a), std::cos(a)});
  }
}

MeshData Sphere(Fineness f) {
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0.f, 0.f, kPi / 2.f, f.arcSteps);
  profile.pop_back();
  Arc(profile, 0.5f, 0.f, kPi / 2.f, kPi, f.arcSteps);
  return Lathe(profile, f.segments);
}

MeshData Capsule(Fineness f) {
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0.5f, 0.f, kPi / 2.f, f.arcSteps);
  Arc(profile, 0.5f, -0.5f, kPi / 2.f, kPi, f.arcSteps);
  return Lathe(profile, f.segments);
}

MeshData Cylinder(Fineness f) {
  return Lathe(
      {
      {0.f, 1.f, 0.f, 1.f},
      {0.5f, 1.f, 0.f, 1.f},
      {0.5f, 1.f, 1.f, 0.f},
      {0.5f, -1.f, 1.f, 0.f},
      {0.5f, -1.f, 0.f, -1.f},
      {0.f, -1.f, 0.f, -1.f},
      },
      f.segments);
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

MeshData Build(PrimitiveMesh kind, Fineness f) {
  switch (kind) {
    case PrimitiveMesh::Box: return Box();
    case PrimitiveMesh::Sphere: return Sphere(f);
    case PrimitiveMesh::Capsule: return Capsule(f);
    case PrimitiveMesh::Cylinder: return Cylinder(f);
    case PrimitiveMesh::Plane: return Plane();
  }
  return {};
}
}  // namespace

const MeshData& PrimitiveMeshData(PrimitiveMesh kind, MeshDetail detail) {
  const auto all = [](Fineness f) {
    return std::array<MeshData, 5>{Build(PrimitiveMesh::Box, f), Build(PrimitiveMesh::Sphere, f),
                                   Build(PrimitiveMesh::Capsule, f), Build(PrimitiveMesh::Cylinder, f),
                                   Build(PrimitiveMesh::Plane, f)};
  };
  static const std::array<MeshData, 5> full = all(kFull), coarse = all(kCoarse);
  return (detail == MeshDetail::Coarse ? coarse : full)[static_cast<size_t>(kind)];
}

}  // namespace engine
