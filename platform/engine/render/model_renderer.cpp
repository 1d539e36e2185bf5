/*
 * Ties one mesh of a shared model to scene objects and keeps it listed for drawing. Show and Bind
 * look the mesh up, set or clear the joint matrices and end in Shown, which takes the model and
 * its colours. An empty fromModel_ marks a rigid mesh, and JointMatrices, centre and radius branch
 * on it. A mesh must be shown before centre, radius or SetColor is called.
 */
#include "platform/engine/render/model_renderer.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/io/content_reader.h"
#include "platform/engine/render/render_registry.h"

namespace engine {
namespace {
// The first object of that name under `root`, depth first.
SceneObject* FindBone(const SceneObject& root, const std::string& name) {
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (SceneObject* found = FindBone(*child, name)) return found;
  }
  return nullptr;
}

float HalfDiagonal(const ModelMesh& mesh) { return 0.5f * glm::length(mesh.boundsMax - mesh.boundsMin); }
}  // namespace

const ModelMesh& ModelRenderer::Find(const ModelPtr& model, const std::string& mesh, bool skinned) const {
  const ModelMesh* found = model->FindMesh(mesh);
  if (!found) throw ContentError(model->file + ": has no mesh named " + mesh);
  if (found->primitives.front().skinned() != skinned)
    throw ContentError(model->file + ": mesh " + mesh + (skinned ? " is not skinned" : " is skinned, and needs bones"));
  return *found;
}

void ModelRenderer::Show(ModelPtr model, const std::string& mesh) {
  const ModelMesh& found = Find(model, mesh, false);
  bones_.clear();
  fromModel_.clear();
  Shown(std::move(model), found);
}

void ModelRenderer::Bind(ModelPtr model, const std::string& mesh, const SceneObject& root, float scale) {
  const ModelMesh& found = Find(model, mesh, true);
  const Mat4 worldToRoot = glm::inverse(root.transform().localToWorld());
  const Mat4 scaled = glm::scale(Mat4(1.f), Vec3(scale));
  bones_.clear();
  fromModel_.clear();
  for (const ModelJoint& joint : model->joints) {
    SceneObject* bone = FindBone(root, joint.name);
    if (!bone) throw ContentError(model->file + ": joint " + joint.name + " has no bone of that name under " + root.name());
    bones_.emplace_back(bone);
    // Model to root size, then root to bone at rest. With scale 2 and an unturned bone 1 up from
    // the root, a vertex at height 1 goes to 2, which is 1 above the bone; it stays 1 above
    // wherever the bone moves.
    fromModel_.push_back(glm::inverse(worldToRoot * bone->transform().localToWorld()) * scaled);
  }
  radius_ = HalfDiagonal(found) * scale;
  Shown(std::move(model), found);
}

// Resets every colour to its material's, so SetColor has to be repeated after a new Show or Bind.
// `mesh` lies inside `model`, and holding model_ keeps mesh_ valid.
void ModelRenderer::Shown(ModelPtr model, const ModelMesh& mesh) {
  colors_.clear();
  for (const ModelPrimitive& p : mesh.primitives)
    colors_.push_back(p.material >= 0 ? model->materials[static_cast<size_t>(p.material)].color : Color{0.5f, 0.5f, 0.5f, 1.f});
  model_ = std::move(model);
  mesh_ = &mesh;
  // OnActivate does nothing without a mesh, so a renderer activated earlier is listed here;
  // listed_ prevents a second Add when the mesh is replaced.
  if (isActiveAndEnabled() && !listed_) OnActivate();
}

void ModelRenderer::SetColor(const std::string& material, const Color& color) {
  assert(mesh_ && "show the renderer's model before colouring it");
  for (size_t i = 0; i < mesh_->primitives.size(); ++i) {
    const int m = mesh_->primitives[i].material;
    if (m >= 0 && model_->materials[static_cast<size_t>(m)].name == material) colors_[i] = color;
  }
}

void ModelRenderer::JointMatrices(std::vector<Mat4>& out) const {
  if (fromModel_.empty()) {
    out.assign(1, transform().localToWorld());
    return;
  }
  out.resize(bones_.size());
  for (size_t j = 0; j < bones_.size(); ++j) {
    const SceneObject* bone = bones_[j].get();
    // A bone destroyed before its renderer leaves the joint where the renderer is.
    out[j] = (bone ? bone->transform().localToWorld() : transform().localToWorld()) * fromModel_[j];
  }
}

Vec3 ModelRenderer::centre() const {
  if (fromModel_.empty()) return transform().TransformPoint(0.5f * (mesh_->boundsMin + mesh_->boundsMax));
  const SceneObject* first = bones_.front().get();
  return first ? first->transform().position() : transform().position();
}

float ModelRenderer::radius() const {
  if (!fromModel_.empty()) return radius_;
  const Mat4 m = transform().localToWorld();
  // The columns' lengths are the scales along the axes; the largest covers uneven scaling: a half
  // diagonal of 3 at scale (1, 2, 1) gives 6.
  return HalfDiagonal(*mesh_) * std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

void ModelRenderer::OnActivate() {
  if (!mesh_) return;  // listed once shown
  RenderRegistry::Of(runtime()).Add(*this);
  listed_ = true;
}

void ModelRenderer::OnDeactivate() {
  if (!listed_) return;
  listed_ = false;
  if (auto* registry = runtime().findSystem<RenderRegistry>()) registry->Remove(*this);
}

Vec3 SkinnedPosition(const ModelPrimitive& primitive, size_t v, const std::vector<Mat4>& joints) {
  const Vec4 p(primitive.positions[v], 1.f);
  if (!primitive.skinned()) return Vec3(joints.front() * p);
  Vec4 sum(0.f);
  for (int k = 0; k < kWeightsPerVertex; ++k) {
    const float w = primitive.weights[v][k];
    // The weights add up to 1, so this is an average of the joints' placements: weights 0.75 and
    // 0.25 with heights 0 and 4 give 1. Unused slots are skipped without looking up their joint.
    if (w > 0.f) sum += w * (joints[primitive.joints[v][static_cast<size_t>(k)]] * p);
  }
  return Vec3(sum);
}

}  // namespace engine
