// Model renderers: one mesh of a model (model.h), drawn either rigid at its
// object's transform (a rifle's part) or skinned on the bones of a skeleton,
// its vertices following them each by its weights, so that a figure bends at
// its joints in every pose and in the ragdoll. A skinned mesh is bound to a
// skeleton of scene objects named after the model's joints, found under a
// root, in the pose the model was made in; from then on each joint's matrix
// is its bone's world matrix times the bone's rest frame as the model sees
// it. Each primitive is drawn in its own colour: its material's, unless set
// by material name. It is drawn while active and enabled, like a MeshRenderer.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/render/model.h"

namespace engine {

class ModelRenderer : public Component {
 public:
  // Shows rigid `mesh` of `model` at this object's transform. Throws
  // ContentError naming the model when it has no such rigid mesh.
  void Show(ModelPtr model, const std::string& mesh);
  // Shows skinned `mesh` of `model` on the bones under `root`, which stand in
  // the model's pose, `scale` times the model's size. Throws ContentError
  // naming the model when it has no such skinned mesh or a joint has no bone
  // of its name.
  void Bind(ModelPtr model, const std::string& mesh, const SceneObject& root, float scale);

  const ModelMesh* mesh() const { return mesh_; }
  const Model* model() const { return model_.get(); }
  // The colour each primitive is drawn in.
  const std::vector<Color>& colors() const { return colors_; }
  // Every primitive of that material takes `color`.
  void SetColor(const std::string& material, const Color& color);
  // Matrices a vertex's joint indices pick: per joint of a skinned mesh, model
  // frame to world for the bones' pose now; one, the object's, for a rigid one.
  void JointMatrices(std::vector<Mat4>& out) const;
  size_t jointCount() const { return fromModel_.empty() ? 1 : fromModel_.size(); }
  // Where it is and how far it reaches: a sphere about its first bone, or its object.
  Vec3 centre() const;
  float radius() const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  const ModelMesh& Find(const ModelPtr& model, const std::string& mesh, bool skinned) const;
  void Shown(ModelPtr model, const ModelMesh& mesh);

  ModelPtr model_;
  const ModelMesh* mesh_ = nullptr;
  std::vector<Ref<SceneObject>> bones_;
  std::vector<Mat4> fromModel_;  // per joint: model frame to its bone's frame at rest
  std::vector<Color> colors_;
  float radius_ = 0.f;           // skinned: about the first bone, in metres
  bool listed_ = false;          // in the render registry
};

// Where vertex `v` of `primitive` is, moved by `joints` (JointMatrices).
Vec3 SkinnedPosition(const ModelPrimitive& primitive, size_t v, const std::vector<Mat4>& joints);

}  // namespace engine
