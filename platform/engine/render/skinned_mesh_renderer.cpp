/*
 * Ties a model's mesh to scene objects that act as its bones, and yields the matrices that bend
 * it. Bind has to come first: it finds the bones, records how model space maps into each, and
 * lists the renderer in the RenderRegistry if it is already active. JointMatrices then combines
 * those records with the bones' current transforms, and SkinnedPosition applies the result to a
 * vertex.
 */
#include "platform/engine/render/skinned_mesh_renderer.h"

#include <cassert>

#include "platform/engine/io/content_reader.h"
#include "platform/engine/render/render_registry.h"

namespace engine {
namespace {
// The first object of that name under `root`, depth first.
SceneObject* FindBone(const SceneObject& root, const std::string& name) {
  // `root` itself is not tested. If names repeat, the first match in child order wins, with a
  // child's whole subtree searched before its next sibling.
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (SceneObject* found = FindBone(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

void SkinnedMeshRenderer::Bind(ModelPtr model, const std::string& mesh, const SceneObject& root, float scale) {
  const ModelMesh* found = model->FindMesh(mesh);
  if (!found) throw ContentError(model->file + ": has no mesh named " + mesh);
  const Mat4 rootToWorld = root.transform().localToWorld();
  const Mat4 worldToRoot = glm::inverse(rootToWorld);
  const Mat4 scaled = glm::scale(Mat4(1.f), Vec3(scale));
  bones_.clear();
  fromModel_.clear();
  for (const ModelJoint& joint : model->joints) {
    SceneObject* bone = FindBone(root, joint.name);
    if (!bone) throw ContentError(model->file + ": joint " + joint.name + " has no bone of that name under " + root.name());
    bones_.emplace_back(bone);
    // Takes a scaled model vertex into the bone's own frame as posed now. With an unrotated bone 1
    // m above the root and a scale of 2, a vertex at y = 0.75 becomes 1.5, then 0.5 from the bone.
    // Until the bone moves relative to the root, the two transforms cancel and the mesh appears
    // unbent, so call Bind in the rest pose.
    fromModel_.push_back(glm::inverse(worldToRoot * bone->transform().localToWorld()) * scaled);
  }
  colors_.clear();
  for (const ModelPrimitive& p : found->primitives)
    colors_.push_back(p.material >= 0 ? model->materials[static_cast<size_t>(p.material)].color : Color{0.5f, 0.5f, 0.5f, 1.f});
  radius_ = 0.5f * glm::length(found->boundsMax - found->boundsMin) * scale;
  model_ = std::move(model);
  mesh_ = found;
  // An unbound renderer skips listing in OnActivate, so it catches up here; `listed_` keeps a
  // second Bind from adding it twice.
  if (isActiveAndEnabled() && !listed_) OnActivate();
}

// Colours every primitive using that material; an unknown name changes nothing.
void SkinnedMeshRenderer::SetColor(const std::string& material, const Color& color) {
  assert(mesh_ && "bind the renderer to its model before colouring it");
  for (size_t i = 0; i < mesh_->primitives.size(); ++i) {
    const int m = mesh_->primitives[i].material;
    if (m >= 0 && model_->materials[static_cast<size_t>(m)].name == material) colors_[i] = color;
  }
}

void SkinnedMeshRenderer::JointMatrices(std::vector<Mat4>& out) const {
  out.resize(bones_.size());
  for (size_t j = 0; j < bones_.size(); ++j) {
    const SceneObject* bone = bones_[j].get();
    // A bone destroyed before its renderer leaves the joint where the renderer is.
    out[j] = (bone ? bone->transform().localToWorld() : transform().localToWorld()) * fromModel_[j];
  }
}

// Follows the first joint's bone, so the centre moves with the animated body.
Vec3 SkinnedMeshRenderer::centre() const {
  const SceneObject* first = bones_.empty() ? nullptr : bones_.front().get();
  return first ? first->transform().position() : transform().position();
}

void SkinnedMeshRenderer::OnActivate() {
  if (!mesh_) return;  // listed once bound
  RenderRegistry::Of(runtime()).Add(*this);
  listed_ = true;
}

void SkinnedMeshRenderer::OnDeactivate() {
  if (!listed_) return;
  listed_ = false;
  if (auto* registry = runtime().findSystem<RenderRegistry>()) registry->Remove(*this);
}

// Weights are not normalised here, so they must add up to 1: 0.75 at x = 0 and 0.25 at x = 4 give
// x = 1. Slots of zero weight are skipped without looking up their joint.
Vec3 SkinnedPosition(const ModelPrimitive& primitive, size_t v, const std::vector<Mat4>& joints) {
  Vec4 sum(0.f);
  const Vec4 p(primitive.positions[v], 1.f);
  for (int k = 0; k < kWeightsPerVertex; ++k) {
    const float w = primitive.weights[v][k];
    if (w > 0.f) sum += w * (joints[primitive.joints[v][static_cast<size_t>(k)]] * p);
  }
  return Vec3(sum);
}

}  // namespace engine
