// The people's model as the game reads it: its joints sit on the skeleton's
// bones, its far levels cost no more than the pieces figures were once built
// of, and the visible head, skinned in a pose and projected through a camera,
// covers the head collider within a few centimetres.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/engine/io/content_folder.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/model_cache.h"
#include "platform/engine/render/primitive_mesh.h"
#include "platform/engine/render/model_renderer.h"
#include "platform/humanoid_character.h"
#include "tests/support/headless_fixture.h"

namespace {
using engine::Vec2;
using engine::Vec3;

engine::ModelPtr Humanoid() { return engine::LoadModel(engine::ContentFolder() / "models" / "humanoid.glb"); }

// The triangles of the 21 primitive pieces a figure was drawn with before it had a model, far away.
size_t PiecesTriangles() {
  const auto coarse = [](engine::PrimitiveMesh kind) {
    return engine::PrimitiveMeshData(kind, engine::MeshDetail::Coarse).triangleCount();
  };
  return 6 * coarse(engine::PrimitiveMesh::Box) + 9 * coarse(engine::PrimitiveMesh::Capsule) +
         5 * coarse(engine::PrimitiveMesh::Sphere) + coarse(engine::PrimitiveMesh::Cylinder);
}
}  // namespace

class HumanoidModelTest : public HeadlessTest {};

TEST_F(HumanoidModelTest, JointsSitOnTheSkeletonsBones) {
  const engine::ModelPtr model = Humanoid();
  ASSERT_EQ(model->joints.size(), static_cast<size_t>(engine::kHumanoidBoneCount));
  engine::SceneObject* root = engine::BuildHumanoidCharacter(runtime(), {});
  for (const engine::ModelJoint& joint : model->joints) {
    SCOPED_TRACE(joint.name);
    engine::SceneObject* bone = engine::FindDescendant(*root, joint.name);
    ASSERT_NE(bone, nullptr);
    EXPECT_LT(glm::distance(joint.restPosition(), bone->transform().position()), 0.002f);
  }
}

TEST_F(HumanoidModelTest, EveryFigureHasItsLevelsAndTheFarOneCostsNoMoreThanThePieces) {
  const engine::ModelPtr model = Humanoid();
  const size_t budget = PiecesTriangles();
  for (int body = 0; body < engine::kHumanoidBodyShapes; ++body)
    for (int head = 0; head < engine::kHumanoidHeads; ++head)
      for (const char* garment : {"Vest", "Overalls", "Jacket", "Dress", "Coat"}) {
        const std::string b = std::to_string(body);
        const engine::ModelMesh* parts[] = {model->FindMesh("Body" + b), model->FindMesh("Head" + std::to_string(head)),
                                            model->FindMesh(garment + b), model->FindMesh("Cap")};
        size_t far = 0, near = 0;
        for (const engine::ModelMesh* part : parts) {
          ASSERT_NE(part, nullptr);
          ASSERT_EQ(part->levelCount(), 3u);
          near += part->triangleCount(0);
          far += part->triangleCount(2);
          for (const engine::ModelPrimitive& p : part->primitives) EXPECT_TRUE(p.skinned()) << part->name;
        }
        EXPECT_LE(far, budget) << "body " << body << " head " << head << " " << garment;
        EXPECT_GT(far, near / 20) << "a far figure still has a shape";
      }
}

// In the rest pose and mid-fall, seen from the front and from the side, the
// circle the head's skinned vertices cover on screen and the head collider's
// projected circle have their centres and radii within a few centimetres.
TEST_F(HumanoidModelTest, VisibleHeadMatchesItsCollider) {
  engine::SceneObject* root = nullptr;
  engine::Camera* camera = nullptr;
  runtime().Build([&] {
    engine::HumanoidCharacterSettings settings;
    settings.name = "Tester";
    settings.height = 1.9f;
    root = engine::BuildHumanoidCharacter(runtime(), settings);
    camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>();
    camera->fieldOfView = 8.f;
  });
  engine::HumanoidRig rig;
  rig.Bind(*root);
  const Vec2 screen{1280.f, 720.f};
  const engine::SceneObject* headBone = engine::FindDescendant(*root, "Head");
  const auto* collider = headBone->GetComponent<engine::SphereCollider>();
  ASSERT_NE(collider, nullptr);
  const engine::SceneObject* look = engine::FindDescendant(*root, "HeadLook");
  ASSERT_NE(look, nullptr);
  const auto* head = look->GetComponent<engine::ModelRenderer>();
  const int headJoint = head->model()->FindJoint("Head");

  for (const float fall : {0.f, 0.45f}) {
    rig.Apply(fall > 0.f ? engine::SamplePose(engine::HumanoidPose::Death, fall) : engine::RestPose());
    const Vec3 centre = headBone->transform().TransformPoint(collider->center());
    for (const Vec3& from : {Vec3(0.f, 1.7f, 12.f), Vec3(12.f, 1.7f, 0.f)}) {
      SCOPED_TRACE("fall " + std::to_string(fall) + ", seen from x " + std::to_string(from.x));
      camera->transform().SetPosition(from);
      camera->transform().SetRotation(engine::LookRotation(centre - from));
      // Metres per pixel at the head's distance.
      const float metresPerPixel = 2.f * glm::distance(from, centre) * std::tan(glm::radians(camera->fieldOfView) * 0.5f) / screen.y;
      std::vector<engine::Mat4> joints;
      head->JointMatrices(joints);
      Vec2 low(1e9f), high(-1e9f);
      for (const engine::ModelPrimitive& p : head->mesh()->primitives)
        for (size_t v = 0; v < p.positions.size(); ++v) {
          // The skull and hair only: the vertices the head bone carries alone, not the neck.
          if (p.joints[v][0] != headJoint || p.weights[v][0] < 0.999f) continue;
          const Vec3 at = camera->WorldToScreen(engine::SkinnedPosition(p, v, joints), screen);
          low = glm::min(low, Vec2(at));
          high = glm::max(high, Vec2(at));
        }
      const Vec3 seenCentre = camera->WorldToScreen(centre, screen);
      const float seenRadius = glm::distance(Vec2(camera->WorldToScreen(centre + camera->transform().up() * collider->radius(), screen)),
                                             Vec2(seenCentre));
      const Vec2 visibleCentre = (low + high) * 0.5f;
      const float visibleRadius = std::max(high.x - low.x, high.y - low.y) * 0.5f;
      EXPECT_LT(glm::distance(visibleCentre, Vec2(seenCentre)) * metresPerPixel, 0.04f) << "centres";
      EXPECT_NEAR(visibleRadius * metresPerPixel, seenRadius * metresPerPixel, 0.04f) << "radii";
    }
  }
}
