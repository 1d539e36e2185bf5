// A model read from a file (gltf_reader.h): named meshes of primitives in the
// engine's frame (+X right, +Y up, +Z forward, metres, triangles wound as
// primitive_mesh.h says), their materials and the joints their vertices are
// skinned to. A model is made once, never changed after, and shared: meshes
// and primitives keep their addresses for the model's life, so a renderer may
// key its buffers on them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"

namespace engine {

// Most joints a skinned model may name, and most weights a vertex carries.
inline constexpr int kMaxModelJoints = 16;
inline constexpr int kWeightsPerVertex = 4;

struct ModelMaterial {
  std::string name;
  Color color;  // the base colour, as a display colour
};

// One material's triangles. Levels of detail share the vertices: level 0 is
// every triangle, each further level a coarser index list (mesh_levels.h).
struct ModelPrimitive {
  int material = -1;  // index into the model's materials; -1: none
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // one per position, unit length
  // Skinned primitives only: per vertex, up to four joints (indices into the
  // model's joints) and their weights, which add up to 1.
  std::vector<std::array<uint8_t, kWeightsPerVertex>> joints;
  std::vector<Vec4> weights;
  std::vector<std::vector<uint32_t>> levels;  // three indices per triangle, per level
  bool skinned() const { return !joints.empty(); }
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
  Vec3 boundsMin{0.f}, boundsMax{0.f};  // around every position
  size_t levelCount() const { return primitives.empty() ? 0 : primitives.front().levels.size(); }
  size_t triangleCount(size_t level) const;
};

// A joint of the skin: its name and the matrix that takes the model's frame
// to the joint's own at the pose the model was made in.
struct ModelJoint {
  std::string name;
  Mat4 inverseBind{1.f};
  // Where the joint sits in the model's frame at that pose.
  Vec3 restPosition() const;
};

struct Model {
  std::string file;  // as given to the reader, for messages
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<ModelJoint> joints;

  // Null when there is none of that name.
  const ModelMesh* FindMesh(const std::string& name) const;
  // -1 when there is none of that name.
  int FindJoint(const std::string& name) const;
};

using ModelPtr = std::shared_ptr<const Model>;

}  // namespace engine
