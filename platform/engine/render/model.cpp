/*
 * Answers lookups on a model by plain linear scans, the first exact match winning.
 */
#include "platform/engine/render/model.h"

namespace engine {

size_t ModelMesh::triangleCount(size_t level) const {
  size_t count = 0;
  for (const ModelPrimitive& p : primitives)
    if (level < p.levels.size()) count += p.levels[level].size() / 3;
  return count;
}

// The inverse takes the joint's frame to the model's, so its fourth column is the joint's origin
// there.
Vec3 ModelJoint::restPosition() const { return Vec3(glm::inverse(inverseBind)[3]); }

const ModelMesh* Model::FindMesh(const std::string& name) const {
  for (const ModelMesh& mesh : meshes)
    if (mesh.name == name) return &mesh;
  return nullptr;
}

int Model::FindJoint(const std::string& name) const {
  for (size_t i = 0; i < joints.size(); ++i)
    if (joints[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
