/*
 * Drives a built humanoid character through a full ragdoll fall, a hit reaction on one limb and
 * getting up again. The fixture notes each bone's local pose when the character is built, and the
 * later checks measure against it: how far joints drift while the bones are limp, and whether
 * blending brings them back. Bodies switch between kinematic, when the bone is animated, and
 * simulated, when it is loose. Listeners on the ragdoll's events record which phases were reported
 * and in what order.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/humanoid_character.h"
#include "platform/ragdoll.h"
#include "tests/physics/physics_fixture.h"

using engine::HumanoidBone;
using engine::Quat;
using engine::Ragdoll;
using engine::SceneObject;
using engine::Vec3;

namespace {

class RagdollTest : public PhysicsTest {
 protected:
  // Also appends the rest pose of each bone to rest_, in the order of bones(). Call it once per
  // test: the poses of a second character would land behind the first's, and rest_[i] would no
  // longer belong to its bone i.
  Ragdoll* Character(const Vec3& position = Vec3(0.f)) {
    SceneObject* root = engine::BuildHumanoidCharacter(runtime(), {});
    root->transform().SetPosition(position);
    Ragdoll* ragdoll = root->GetComponent<Ragdoll>();
    for (const Ragdoll::Bone& bone : ragdoll->bones())
      rest_.push_back({bone.object->transform().localPosition(), bone.object->transform().localRotation()});
    return ragdoll;
  }
  // The index is not checked, so b must be a bone that this ragdoll has.
  SceneObject& Bone(Ragdoll& r, HumanoidBone b) { return *r.bones()[static_cast<size_t>(r.IndexOf(b))].object; }

  // Each bone's pivot stays where its parent holds it, and its turn from rest
  // stays inside its joint's limits (a cone's swing and twist added up).
  void ExpectJointed(Ragdoll& r, float maxDrift) {
    // Degrees allowed beyond the joint's limit, since the solver holds limits only approximately.
    constexpr float kSlack = 5.f;
    // Bone 0 is left out. From 1 on each bone must carry a hinge or a cone joint, otherwise limit
    // stays 0 and the assertion below stops the check.
    for (size_t i = 1; i < r.bones().size(); ++i) {
      const SceneObject& bone = *r.bones()[i].object;
      float limit = 0.f;
      // AngleBetween has no sign, so the wider side of the hinge is the bound: a range of -120 to
      // 5 allows a turn of 120.
      if (auto* hinge = bone.GetComponent<engine::HingeJoint>()) limit = std::max(-hinge->minAngle, hinge->maxAngle);
      if (auto* cone = bone.GetComponent<engine::ConeTwistJoint>())
        limit = std::max(cone->swingLimit1, cone->swingLimit2) + cone->twistLimit;
      ASSERT_GT(limit, 0.f) << bone.name() << " has a joint";
      const engine::Transform& t = bone.transform();
      EXPECT_LT(glm::length(t.localPosition() - rest_[i].position), maxDrift) << bone.name();
      EXPECT_LT(engine::AngleBetween(t.localRotation(), rest_[i].rotation), limit + kSlack) << bone.name();
    }
  }

  struct RestPose {
    Vec3 position;
    Quat rotation;
  };
  // Runs parallel to bones(): entry i is the local pose of bone i as built.
  std::vector<RestPose> rest_;
};

TEST_F(RagdollTest, BuiltCharacterNamesItsPartsAndRaysReachTheHeadBone) {
  Ragdoll* r = Character({0.f, 0.f, 5.f});
  ASSERT_EQ(r->bones().size(), 7u);
  // For this character a bone's index equals its enum value; other tests lean on that when they
  // use rest_[1] for the spine.
  for (int b = 0; b < engine::kPosedBoneCount; ++b) {
    SceneObject& bone = Bone(*r, static_cast<HumanoidBone>(b));
    EXPECT_EQ(r->IndexOf(bone.transform()), b);
    engine::RagdollBodyPart* part = engine::BodyPartOf(*bone.GetComponent<engine::Collider>());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->index(), b);
    EXPECT_EQ(part->ragdoll(), r);
    EXPECT_EQ(bone.tag(), b == static_cast<int>(HumanoidBone::Head) ? "Head" : "Enemy");
  }
  // The root belongs to the character but is not one of its bones, so it has no index and its
  // collider no body part.
  EXPECT_EQ(r->IndexOf(r->transform()), -1);
  EXPECT_EQ(engine::BodyPartOf(*r->GetComponent<engine::Collider>()), nullptr);

  // The root's own capsule is on the ignore-ray-cast layer: the default ray passes it.
  const float headHeight = Bone(*r, HumanoidBone::Head).transform().position().y + 0.1f;
  auto hit = world().Raycast({{0.f, headHeight, 0.f}, {0.f, 0.f, 1.f}});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &Bone(*r, HumanoidBone::Head));
  // With all layers let in, the root's capsule lies in front of the head and is hit first, which
  // shows that only the mask keeps it out of the way above.
  auto all = world().Raycast({{0.f, headHeight, 0.f}, {0.f, 0.f, 1.f}}, engine::kInfiniteDistance, engine::kAllLayers);
  EXPECT_EQ(&all->collider->object(), &r->object());
}

TEST_F(RagdollTest, PushedForwardItFallsForwardAndLiesOnTheGroundStillJointed) {
  Ground();
  Ragdoll* r = Character();
  int hits = 0;
  r->onHit.AddListener([&] { ++hits; });
  StepFrames(5);
  const std::vector<int> head{r->IndexOf(HumanoidBone::Head)};
  r->StartRagdoll(head, Vec3(0.f, 0.f, 30.f), Vec3(0.f, 0.f, 2.f));
  EXPECT_TRUE(r->isFullRagdoll());
  EXPECT_EQ(hits, 1);
  // Checked after each second rather than only at the end, so a joint that gives way during the
  // fall is caught even if it settles back later.
  for (int second = 0; second < 5; ++second) {
    StepSeconds(1.f);
    ExpectJointed(*r, 0.03f);
  }
  const Vec3 headAt = Bone(*r, HumanoidBone::Head).transform().position();
  const Vec3 hipsAt = Bone(*r, HumanoidBone::Hips).transform().position();
  EXPECT_GT(headAt.z, 1.0f) << "the head falls forward";
  EXPECT_LT(headAt.y, 0.4f);
  EXPECT_LT(hipsAt.y, 0.4f);
  EXPECT_GT(hipsAt.y, 0.f) << "on the ground, not through it";
  for (const Ragdoll::Bone& bone : r->bones()) EXPECT_LT(glm::length(bone.body->velocity()), 0.2f);
  EXPECT_EQ(r->transform().position(), Vec3(0.f)) << "the root stays where the character stood";

  // At rest the bones sleep, and a push wakes them.
  for (const Ragdoll::Bone& bone : r->bones()) EXPECT_TRUE(bone.body->isSleeping()) << bone.object->name();
  // Only the head is pushed, yet each bone must be awake two frames later: waking has to spread
  // through the joints.
  r->StartRagdoll(head, Vec3(0.f, 20.f, 0.f), std::nullopt, true);
  StepFrames(2);
  for (const Ragdoll::Bone& bone : r->bones()) EXPECT_FALSE(bone.body->isSleeping()) << bone.object->name();
  EXPECT_GT(Bone(*r, HumanoidBone::Head).transform().position().y, headAt.y);
}

TEST_F(RagdollTest, HitReactionLoosensTheStruckLimbThenBlendsItBack) {
  Ragdoll* r = Character();
  std::vector<std::string> calls;
  r->onHit.AddListener([&] { calls.push_back("hit"); });
  // Records which kind of transition it was at the moment of the call: a hit reaction has to
  // report a plain one, not getting up.
  r->onStartTransition.AddListener([&] { calls.push_back(r->isGettingUp() ? "getting up" : "transition"); });
  r->lastEvent.AddListener([&] { calls.push_back("last"); });
  StepFrames(2);
  const int arm = r->IndexOf(HumanoidBone::LeftArm);
  r->StartHitReaction({arm}, Vec3(0.f, 0.f, 4.f));
  r->StartHitReaction({arm}, Vec3(0.f, 0.f, 4.f));  // within the hit interval: dropped
  EXPECT_EQ(calls, std::vector<std::string>{"hit"});
  // Only the struck arm is handed to the simulation; the spine stays kinematic and goes on
  // following the animation.
  EXPECT_FALSE(r->bones()[static_cast<size_t>(arm)].body->isKinematic());
  EXPECT_TRUE(Bone(*r, HumanoidBone::Spine).GetComponent<engine::PhysicsBody>()->isKinematic());
  StepSeconds(0.2f);
  EXPECT_GT(engine::AngleBetween(Bone(*r, HumanoidBone::LeftArm).transform().localRotation(), rest_[arm].rotation), 5.f);
  EXPECT_EQ(Bone(*r, HumanoidBone::Spine).transform().localRotation(), rest_[1].rotation) << "the rest stays animated";

  // Waits out the loose phase and the blend, with 0.1 seconds to spare, so that both closing
  // events have been raised.
  StepSeconds(r->hitReactionSeconds + r->blendSeconds + 0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"hit", "transition", "last"}));
  EXPECT_FALSE(r->isActive());
  EXPECT_LT(engine::AngleBetween(Bone(*r, HumanoidBone::LeftArm).transform().localRotation(), rest_[arm].rotation), 0.1f);
  EXPECT_TRUE(r->bones()[static_cast<size_t>(arm)].body->isKinematic());

  // Ignoring the interval, a push right after another is taken.
  r->StartHitReaction({arm}, Vec3(0.f, 0.f, 4.f));
  r->StartHitReaction({arm}, Vec3(0.f, 0.f, 4.f), true);
  // Three calls from before plus two hits. No frame has run since, so no transition can have been
  // added.
  EXPECT_EQ(calls.size(), 5u);
}

TEST_F(RagdollTest, AStartWithoutPushesLeavesThePushOfTheSameMomentAndGetUpReturnsToRest) {
  Ground();
  Ragdoll* r = Character();
  int transitions = 0, lasts = 0;
  r->onStartTransition.AddListener([&] {
    ++transitions;
    // The state must already have changed when the event is raised, so that listeners can ask what
    // is starting.
    EXPECT_TRUE(r->isGettingUp());
  });
  r->lastEvent.AddListener([&] { ++lasts; });
  StepFrames(1);
  // Followed at once by a start with a push. The first call must not count as a hit for the
  // interval, or the push would be dropped like the second one in the hit reaction test.
  r->StartRagdoll();
  const int hips = r->IndexOf(HumanoidBone::Hips);
  r->StartRagdoll({hips}, Vec3(0.f, 0.f, 60.f));
  StepFrames(1);
  EXPECT_GT(r->bones()[static_cast<size_t>(hips)].body->velocity().z, 1.f) << "the push of the second call lands";
  StepSeconds(2.f);
  r->GetUp();
  // GetUp changes the state at once: no longer a full ragdoll, but still active until the blend
  // has run out.
  EXPECT_TRUE(r->isGettingUp());
  EXPECT_FALSE(r->isFullRagdoll());
  StepSeconds(r->blendSeconds + 0.1f);
  EXPECT_EQ(transitions, 1);
  EXPECT_EQ(lasts, 1);
  EXPECT_FALSE(r->isActive());
  // Checked for all bones, including bone 0, which no joint holds to a parent and which only the
  // blend can bring back.
  for (size_t i = 0; i < r->bones().size(); ++i)
    EXPECT_LT(glm::length(r->bones()[i].object->transform().localPosition() - rest_[i].position), 1e-4f);
}

}  // namespace
