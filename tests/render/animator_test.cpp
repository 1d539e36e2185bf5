/*
 * Drives animator state machines and checks their transitions, state behaviours, bone poses, root
 * motion and hand goals. One group of tests uses a small two-state controller built here, the
 * other the engine's humanoid controller on a skeleton of named objects. Parameters are set first
 * and a frame is then stepped, because transitions are taken while the animator updates. Bone
 * directions and positions are read back from the transforms to judge the resulting pose.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/animator.h"
#include "tests/support/headless_fixture.h"

using engine::Animator;
using engine::AnimatorDefinition;
using engine::AnimatorParameterType;
using engine::ConditionMode;
using engine::SceneObject;
using engine::Vec3;

namespace {
// Counts entries and exits and turns root motion off while its state runs.
class RootMotionOff : public engine::StateBehaviour {
 public:
  int entered = 0, exited = 0;
  void OnStateEnter(Animator& animator, const engine::StateProgress&) override {
    ++entered;
    animator.applyRootMotion = false;
  }
  void OnStateExit(Animator& animator, const engine::StateProgress&) override {
    ++exited;
    // Sets the flag to true whatever it was before the state was entered, so a test that checks
    // for its return should start with it on.
    animator.applyRootMotion = true;
  }
};

// Pins the right hand to a goal with the given weight.
class HandPin : public engine::Component, public engine::IKPassHandler {
 public:
  Vec3 goal{0.f};
  float weight = 1.f;
  int calls = 0;
  void OnIKPass(Animator& animator) override {
    ++calls;
    // Weight and goal are given anew on each pass, so a change to the fields takes effect with the
    // next frame.
    animator.SetIKPositionWeight(engine::HandGoal::RightHand, weight);
    animator.SetIKPosition(engine::HandGoal::RightHand, goal);
  }
};

class AnimatorTest : public HeadlessTest {
 protected:
  // A soldier standing at the origin: hips 1 m up carrying spine and legs,
  // the spine carrying head and arms, a right hand 0.6 m down the right arm.
  SceneObject* MakeSoldier() {
    SceneObject* root = runtime().CreateObject("Soldier");
    SceneObject* hips = Bone("Hips", root, {0.f, 1.f, 0.f});
    SceneObject* spine = Bone("Spine", hips, {0.f, 0.2f, 0.f});
    Bone("Head", spine, {0.f, 0.5f, 0.f});
    Bone("LeftArm", spine, {-0.25f, 0.4f, 0.f});
    SceneObject* right = Bone("RightArm", spine, {0.25f, 0.4f, 0.f});
    // Adding up the offsets puts the right shoulder at (0.25, 1.6, 0) and the hand at (0.25, 1, 0)
    // before a pose is applied.
    Bone("RightHand", right, {0.f, -0.6f, 0.f});
    Bone("LeftLeg", hips, {-0.1f, 0.f, 0.f});
    Bone("RightLeg", hips, {0.1f, 0.f, 0.f});
    return root;
  }
  // The name is what ties an object to the animation, since bones are looked up by name among the
  // descendants.
  SceneObject* Bone(const char* name, SceneObject* parent, const Vec3& at) {
    SceneObject* o = runtime().CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    return o;
  }
  // The bone must exist below the root, as the result of the search is dereferenced directly.
  static engine::Transform& BoneOf(SceneObject* root, const char* name) {
    return engine::FindDescendant(*root, name)->transform();
  }
  // Direction the right arm hangs in, in the world.
  static Vec3 RightArmDirection(SceneObject* root) { return BoneOf(root, "RightArm").rotation() * -engine::kUp; }
};

// Default "Rest"; trigger "Go" leads to the one-shot "Act" (0.5 s), which
// returns when done; "Act" carries RootMotionOff.
std::shared_ptr<AnimatorDefinition> MakeActController(float blend) {
  auto c = std::make_shared<AnimatorDefinition>();
  // "Ready" starts out true, so the trigger alone is enough unless a test clears it.
  c->AddParameter("Go", AnimatorParameterType::Trigger).AddParameter("Ready", AnimatorParameterType::Bool, 1.f);
  // Both conditions must hold together, and without an exit time the transition can be taken at
  // any point of the state.
  c->AddState("Rest").To({"Act", {{"Go", ConditionMode::IsSet}, {"Ready", ConditionMode::IsSet}}, std::nullopt, blend});
  engine::StateDefinition& act = c->AddState("Act");
  act.loop = false;
  act.length = 0.5f;
  // Has no conditions, only an exit time of 1, so the state is left after one full play of 0.5 s.
  act.To({"Rest", {}, 1.f, blend}).AddBehaviour<RootMotionOff>();
  return c;
}
}  // namespace

TEST_F(AnimatorTest, ATriggerIsConsumedOnceByTheTransitionThatReadsIt) {
  auto* animator = runtime().CreateObject("a")->AddComponent<Animator>(MakeActController(0.f));
  StepFrames(1);
  EXPECT_TRUE(animator->IsInState("Rest"));

  animator->SetBool("Ready", false);
  animator->SetTrigger("Go");
  // Three frames with one condition unmet must neither take the transition nor use up the trigger.
  StepFrames(3);
  EXPECT_TRUE(animator->IsInState("Rest")) << "the other condition does not hold";
  EXPECT_TRUE(animator->GetBool("Go")) << "an unread trigger stays set";

  animator->SetBool("Ready", true);
  // The trigger set earlier is still waiting, so making the other condition true is enough to take
  // the transition, and that clears the trigger.
  StepFrames(1);
  EXPECT_TRUE(animator->IsInState("Act"));
  EXPECT_FALSE(animator->GetBool("Go"));
  EXPECT_TRUE(RunUntil([&] { return animator->IsInState("Rest"); }, 60));
  // Another second in the resting state would show a trigger that had survived being consumed.
  StepFrames(60);
  EXPECT_TRUE(animator->IsInState("Rest")) << "the consumed trigger does not fire again";

  animator->SetTrigger("Go");
  // Withdrawn before a frame could read it, so the trigger has no effect.
  animator->ResetTrigger("Go");
  StepFrames(1);
  EXPECT_TRUE(animator->IsInState("Rest"));
}

TEST_F(AnimatorTest, EachAnimatorsBehavioursSeeOneEntryAndOneExitPerVisit) {
  // Both animators share this definition, yet the behaviour's counters must stay separate for each
  // of them.
  auto controller = MakeActController(0.1f);
  auto* first = runtime().CreateObject("a")->AddComponent<Animator>(controller);
  auto* second = runtime().CreateObject("b")->AddComponent<Animator>(controller);
  // Switched on beforehand so that the entry hook turning it off can be seen.
  first->applyRootMotion = true;
  StepFrames(1);
  first->SetTrigger("Go");
  StepFrames(1);
  auto* behaviour = first->FindBehaviour<RootMotionOff>();
  ASSERT_NE(behaviour, nullptr);
  EXPECT_NE(behaviour, second->FindBehaviour<RootMotionOff>()) << "one instance per animator";
  // Entry is reported in the frame that takes the transition, while the blend into the state is
  // still going on.
  EXPECT_EQ(behaviour->entered, 1);
  EXPECT_FALSE(first->applyRootMotion);
  EXPECT_TRUE(first->IsBlending());

  // The destination counts as the current state from the start of the blend, so the animator
  // reports "Rest" while the exit from "Act" is still to come.
  ASSERT_TRUE(RunUntil([&] { return first->IsInState("Rest"); }, 60));
  EXPECT_EQ(behaviour->exited, 0) << "the exit comes when the blend out of the state ends";
  ASSERT_TRUE(RunUntil([&] { return !first->IsBlending(); }, 60));
  EXPECT_EQ(behaviour->entered, 1);
  EXPECT_EQ(behaviour->exited, 1);
  EXPECT_TRUE(first->applyRootMotion);
  // The second animator was never triggered, so its own instance must have seen no entry.
  EXPECT_EQ(second->FindBehaviour<RootMotionOff>()->entered, 0);
}

TEST_F(AnimatorTest, TheHumanoidControllerPosesAimShootAndDeathAndDeathIsFinal) {
  SceneObject* soldier = MakeSoldier();
  auto* animator = soldier->AddComponent<Animator>(engine::HumanoidAnimatorDefinition({"isFiring"}));
  StepFrames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
  // A dot product above 0.95 between unit directions means that they lie within about 18 degrees
  // of each other.
  EXPECT_GT(glm::dot(RightArmDirection(soldier), -engine::kUp), 0.95f) << "idle arms hang";

  animator->SetBool("isFiring", true);
  StepSeconds(0.5f);
  EXPECT_TRUE(animator->IsInState("Aim"));
  EXPECT_GT(glm::dot(RightArmDirection(soldier), engine::kForward), 0.95f) << "aiming points the arm ahead";

  animator->SetTrigger("Shoot");
  StepFrames(1);
  EXPECT_TRUE(animator->IsInState("Shoot"));
  // The shot returns to aiming by itself. Waiting for the blend to end as well lets the next
  // trigger start from a settled state.
  ASSERT_TRUE(RunUntil([&] { return animator->IsInState("Aim") && !animator->IsBlending(); }, 120));

  animator->SetTrigger("Death");
  StepSeconds(1.5f);
  EXPECT_TRUE(animator->IsInState("Death"));
  engine::Transform& hips = BoneOf(soldier, "Hips");
  EXPECT_LT(hips.position().y, 0.4f) << "fallen";
  EXPECT_GT(engine::AngleBetween(hips.up(), engine::kUp), 70.f) << "lying";
  // Neither a second trigger nor clearing the firing flag may lead out of this state or start it
  // again. A normalized time above 1 shows that it has gone on from the first entry.
  animator->SetTrigger("Death");
  animator->SetBool("isFiring", false);
  StepSeconds(1.f);
  EXPECT_TRUE(animator->IsInState("Death"));
  EXPECT_GT(animator->normalizedTime(), 1.f) << "not restarted";

  // Reading an unknown parameter gives false and logs a message.
  EXPECT_FALSE(animator->GetBool("NoSuchParameter"));
  EXPECT_TRUE(LogContains("Parameter 'NoSuchParameter' does not exist"));
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
  SceneObject* soldier = MakeSoldier();
  auto* animator = soldier->AddComponent<Animator>(engine::HumanoidAnimatorDefinition());
  animator->SetFloat("Speed", 3.f);
  StepSeconds(1.f);
  EXPECT_TRUE(animator->IsInState("Run"));
  // The run clip plays, but without root motion the object itself must stay exactly where it was.
  EXPECT_EQ(soldier->transform().position(), Vec3(0.f));
  animator->applyRootMotion = true;
  // Turning 90 degrees about Y makes the object's forward +X, so one second at 3 m/s shows up as 3
  // m in x.
  soldier->transform().SetEulerAngles({0.f, 90.f, 0.f});
  StepSeconds(1.f);
  EXPECT_NEAR(soldier->transform().position().x, 3.f, 0.1f) << "3 m/s along the object's forward";
}

TEST_F(AnimatorTest, ADisabledAnimatorLeavesTheBonesAndAMissingBoneIsSkipped) {
  SceneObject* soldier = MakeSoldier();
  // The head is removed before the animator is added, so the later poses have to cope with a
  // skeleton that lacks it.
  runtime().DestroyNow(engine::FindDescendant(*soldier, "Head"));
  auto* animator = soldier->AddComponent<Animator>(engine::HumanoidAnimatorDefinition());
  animator->SetFloat("Speed", 3.f);
  StepSeconds(0.5f);
  ASSERT_TRUE(animator->IsInState("Run"));
  animator->SetEnabled(false);
  // Taken in the middle of a run, when a working animator would go on turning the leg. Exact
  // equality afterwards shows that the bone is not written at all.
  const engine::Quat leg = BoneOf(soldier, "LeftLeg").localRotation();
  StepSeconds(0.3f);
  EXPECT_EQ(BoneOf(soldier, "LeftLeg").localRotation(), leg);
}

TEST_F(AnimatorTest, TheHandIKPassTurnsTheArmSoTheHandPointsAtTheGoalByItsWeight) {
  SceneObject* soldier = MakeSoldier();
  auto* animator = soldier->AddComponent<Animator>(engine::HumanoidAnimatorDefinition());
  auto* pin = soldier->AddComponent<HandPin>();
  // A position in world space, about 1.1 m from the shoulder at rest, while the arm is only 0.6 m
  // long. The hand cannot reach it, so the check compares directions and not positions.
  pin->goal = {1.f, 1.5f, 0.8f};
  StepFrames(3);
  const Vec3 shoulder = BoneOf(soldier, "RightArm").position();
  const Vec3 hand = BoneOf(soldier, "RightHand").position();
  EXPECT_LT(engine::AngleBetween(hand - shoulder, pin->goal - shoulder), 0.5f);
  // One pass for each of the three frames.
  EXPECT_EQ(pin->calls, 3);
  EXPECT_EQ(animator->GetIKPositionWeight(engine::HandGoal::RightHand), 1.f);

  pin->weight = 0.f;
  StepFrames(1);
  EXPECT_GT(glm::dot(RightArmDirection(soldier), -engine::kUp), 0.95f) << "weight 0 leaves the idle pose";
  pin->SetEnabled(false);
  StepFrames(1);
  // The weight-zero frame brought the calls to four. The frame after disabling adds none, so a
  // disabled handler is left out of the pass.
  EXPECT_EQ(pin->calls, 4);
}
