/*
 * Builds the character from a table of bone recipes measured at 1.8 m. The builder makes the root,
 * then walks the table once, giving each bone its object, collider, body and joint and hanging it
 * on a parent made in an earlier step. Hands, figure and Ragdoll come after that walk because they
 * build on the finished bones. All of it runs inside one Runtime::Build callback, which passes the
 * root out through a captured local.
 */
#include "platform/humanoid_character.h"

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/joint.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/humanoid_look.h"
#include "platform/ragdoll.h"

namespace engine {
namespace {

enum class Shape { Box, Sphere, Capsule };

// One bone at 1.8 m: where its pivot sits in its parent, its shape about a
// centre in its own frame, its share of the mass, and its joint.
struct BoneRecipe {
  HumanoidBone bone;
  HumanoidBone parent;  // the hips name their own parent: the root
  Vec3 pivot;
  Shape shape;
  Vec3 center;
  Vec3 size;  // box: full size; sphere: x radius; capsule: x radius, y height
  // The shares in the table add up to 1 (0.2 + 0.3 + 0.08 + 2 x 0.05 + 2 x 0.16), so the bodies
  // together weigh settings.mass; raise one and another has to drop.
  float massShare;
  bool hinge;
  Vec3 axis;           // joint axis in the bone's frame
  Vec3 limits;         // hinge: min, max; cone: swing 1, swing 2, twist
};

// Parents must stand before their children, since the build looks up a parent's object and body
// among those that earlier rows made. The hips' empty axis and limits go unread, as they get no
// joint.
constexpr BoneRecipe kRecipes[] = {
    {HumanoidBone::Hips, HumanoidBone::Hips, {0.f, 0.95f, 0.f}, Shape::Box, {0.f, 0.f, 0.f}, {0.34f, 0.22f, 0.22f},
     0.2f, false, {}, {}},
    {HumanoidBone::Spine, HumanoidBone::Hips, {0.f, 0.1f, 0.f}, Shape::Box, {0.f, 0.24f, 0.f}, {0.36f, 0.52f, 0.22f},
     0.3f, true, {1.f, 0.f, 0.f}, {-30.f, 60.f, 0.f}},
    {HumanoidBone::Head, HumanoidBone::Spine, {0.f, 0.54f, 0.f}, Shape::Sphere, {0.f, 0.11f, 0.f}, {0.12f, 0.f, 0.f},
     0.08f, false, {0.f, 1.f, 0.f}, {40.f, 40.f, 50.f}},
    {HumanoidBone::LeftArm, HumanoidBone::Spine, {-0.25f, 0.48f, 0.f}, Shape::Capsule, {0.f, -0.3f, 0.f},
     {0.06f, 0.66f, 0.f}, 0.05f, false, {0.f, -1.f, 0.f}, {80.f, 80.f, 40.f}},
    {HumanoidBone::RightArm, HumanoidBone::Spine, {0.25f, 0.48f, 0.f}, Shape::Capsule, {0.f, -0.3f, 0.f},
     {0.06f, 0.66f, 0.f}, 0.05f, false, {0.f, -1.f, 0.f}, {80.f, 80.f, 40.f}},
    {HumanoidBone::LeftLeg, HumanoidBone::Hips, {-0.1f, -0.06f, 0.f}, Shape::Capsule, {0.f, -0.42f, 0.f},
     {0.08f, 0.9f, 0.f}, 0.16f, false, {0.f, -1.f, 0.f}, {60.f, 30.f, 20.f}},
    {HumanoidBone::RightLeg, HumanoidBone::Hips, {0.1f, -0.06f, 0.f}, Shape::Capsule, {0.f, -0.42f, 0.f},
     {0.08f, 0.9f, 0.f}, 0.16f, false, {0.f, -1.f, 0.f}, {60.f, 30.f, 20.f}},
};

}  // namespace

SceneObject* BuildHumanoidCharacter(Runtime& runtime, const HumanoidCharacterSettings& settings, SceneObject* parent) {
  SceneObject* root = nullptr;
  runtime.Build([&] {
    // Scales lengths only; the mass is taken as given. A height of 0.9 gives s = 0.5, so the hips'
    // pivot lands at 0.475 instead of 0.95.
    const float s = settings.height / 1.8f;
    root = runtime.CreateObject(settings.name, parent);

    if (settings.rootCapsule) {
      root->SetLayer(kIgnoreRaycastLayer);
      auto* capsule = root->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.28f * s);
      capsule->SetHeight(settings.height);
      capsule->SetCenter({0.f, settings.height * 0.5f, 0.f});
      root->AddComponent<PhysicsBody>()->SetKinematic(true);
    }

    // Indexed by bone; a slot stays null until its row has been built, and the hands' slots are
    // never filled.
    SceneObject* made[kHumanoidBoneCount] = {};
    for (const BoneRecipe& r : kRecipes) {
      SceneObject* up = r.bone == HumanoidBone::Hips ? root : made[static_cast<int>(r.parent)];
      SceneObject* bone = runtime.CreateObject(BoneName(r.bone), up);
      made[static_cast<int>(r.bone)] = bone;
      const bool head = r.bone == HumanoidBone::Head;
      bone->SetTag(head ? settings.headTag : settings.bodyTag);
      bone->SetLayer(settings.boneLayer);
      bone->transform().SetLocalPosition(r.pivot * s);
      const Vec3 center = r.center * s;
      switch (r.shape) {
        case Shape::Box: {
          auto* box = bone->AddComponent<BoxCollider>();
          box->SetSize(r.size * s);
          box->SetCenter(center);
          break;
        }
        case Shape::Sphere: {
          auto* ball = bone->AddComponent<SphereCollider>();
          ball->SetRadius(r.size.x * s);
          ball->SetCenter(center);
          break;
        }
        case Shape::Capsule: {
          auto* capsule = bone->AddComponent<CapsuleCollider>();
          capsule->SetRadius(r.size.x * s);
          capsule->SetHeight(r.size.y * s);
          capsule->SetCenter(center);
          break;
        }
      }
      auto* body = bone->AddComponent<PhysicsBody>();
      // A kinematic body stays where its transform puts it, so gravity and the joints do not pull
      // the pose apart.
      body->SetKinematic(true);
      body->SetMass(settings.mass * r.massShare);
      body->SetAngularDrag(0.3f);
      bone->AddComponent<RagdollBodyPart>();
      // The hips are the top of the joint chain and have no body above them to be tied to.
      if (r.bone == HumanoidBone::Hips) continue;
      Joint* joint = nullptr;
      if (r.hinge) {
        auto* hinge = bone->AddComponent<HingeJoint>();
        hinge->minAngle = r.limits.x;
        hinge->maxAngle = r.limits.y;
        joint = hinge;
      } else {
        auto* cone = bone->AddComponent<ConeTwistJoint>();
        cone->swingLimit1 = r.limits.x;
        cone->swingLimit2 = r.limits.y;
        cone->twistLimit = r.limits.z;
        joint = cone;
      }
      joint->axis = r.axis;
      // The second axis must not be parallel to the first. Head, arms and legs have their axis
      // along Y and take kForward; the spine hinges about X and takes kUp.
      joint->secondaryAxis = std::abs(r.axis.y) > 0.5f ? kForward : kUp;
      joint->connectedBody = made[static_cast<int>(r.parent)]->GetComponent<PhysicsBody>();
    }
    // Hands carry no collider: they follow their arms.
    for (HumanoidBone hand : {HumanoidBone::LeftHand, HumanoidBone::RightHand}) {
      SceneObject* arm = made[static_cast<int>(hand == HumanoidBone::LeftHand ? HumanoidBone::LeftArm : HumanoidBone::RightArm)];
      SceneObject* h = runtime.CreateObject(BoneName(hand), arm);
      h->transform().SetLocalPosition(Vec3(0.f, -0.64f, 0.f) * s);
    }
    // The name seeds the dress, so characters that share a name, role and colours look alike; a
    // varied crowd needs different names.
    AddHumanoidLook(runtime, *root, DressFor(settings.name, settings.role, settings.color, settings.skinColor), s);
    root->AddComponent<Ragdoll>();
  });
  return root;
}

}  // namespace engine
