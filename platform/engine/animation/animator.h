// The animator: a small state machine over named parameters (bools,
// triggers, floats, integers) whose states drive procedural humanoid poses,
// an optional root motion and a hand inverse-kinematics pass.
//
// Definition: parameters with defaults, states (pose, length, looping, speed,
// root velocity, behaviours, outgoing transitions), transitions from any
// state, and a default state. One definition may be shared by many animators;
// each animator keeps its own parameter values and behaviour instances.
//
// Each frame, in scaled time (unscaled with updateInUnscaledTime), after
// routines and before the late frame, an active, enabled animator:
//   1. enters the default state on its first step;
//   2. advances its states' times and any running blend; a finished blend
//      exits the state it left;
//   3. takes at most one transition: any-state transitions first (they can cut
//      into a blend and never lead to the state already current), then the
//      current state's own in order (not while blending). A transition fires
//      when all its conditions hold and its exit time (normalised) is reached;
//      it consumes the triggers its conditions read. Its destination is
//      entered at once and blended in over the transition's duration;
//   4. poses the humanoid bones under its object (blending two states' poses
//      during a blend), moves its object by the states' root velocity when
//      applyRootMotion is on, and runs the IK pass.
// A trigger stays set until a transition consumes it or ResetTrigger clears it.
// Unknown parameter names are logged and ignored.
//
// IK pass: the goal weights start each pass at 0; every active, enabled
// component on the animator's object that is an IKPassHandler is called,
// and sets goals (weights, positions, rotations) for the two hands. A hand's
// position goal turns its arm, by the weight, so that the hand (the arm's
// "LeftHand"/"RightHand" bone, else the point 0.6 m down the arm) points at
// the goal; its rotation goal turns the hand bone, when there is one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

class Animator;

enum class AnimatorParameterType { Bool, Trigger, Float, Int };

struct ParameterDefinition {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultValue = 0.f;  // bools and triggers: non-zero is set
};

enum class ConditionMode {
  IsSet,     // bool or trigger set
  IsClear,   // bool clear
  Above,     // float or int above threshold
  Below,     // float or int below threshold
  Is,        // int equal to threshold
  IsNot,     // int not equal to threshold
};

struct TransitionCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::IsSet;
  float threshold = 0.f;
};

struct StateTransition {
  std::string destination;
  std::vector<TransitionCondition> conditions;
  // Normalised time of the current state from which the transition may fire;
  // a transition without conditions needs one.
  std::optional<float> exitTime;
  float duration = 0.25f;  // blend, seconds
};

struct StateProgress {
  const std::string& name;
  float normalizedTime;  // seconds in the state ÷ length; grows past 1 while a looping state repeats
  float length;
};

// Sees the entry into and exit from the state it belongs to.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator&, const StateProgress&) {}
  virtual void OnStateUpdate(Animator&, const StateProgress&) {}
  virtual void OnStateExit(Animator&, const StateProgress&) {}
};

struct StateDefinition {
  std::string name;
  HumanoidPose pose = HumanoidPose::None;
  float length = 1.f;  // seconds
  bool loop = true;
  float speed = 1.f;
  Vec3 rootVelocity{0.f};  // metres per second in the object's own frame
  std::vector<StateTransition> transitions;
  std::vector<std::function<std::unique_ptr<StateBehaviour>()>> behaviours;

  StateDefinition& To(StateTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
  }
  // Each animator that uses the definition gets its own B(args...).
  template <class B, class... Args>
  StateDefinition& AddBehaviour(Args... args) {
    behaviours.push_back([=] { return std::make_unique<B>(args...); });
    return *this;
  }
};

struct AnimatorDefinition {
  std::vector<ParameterDefinition> parameters;
  std::vector<StateDefinition> states;
  std::vector<StateTransition> fromAnyState;
  std::string defaultState;  // empty: the first state

  AnimatorDefinition& AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0.f);
  // The reference holds until the next AddState.
  StateDefinition& AddState(std::string name, HumanoidPose pose = HumanoidPose::None);
  StateDefinition* FindState(const std::string& name);
  const StateDefinition* FindState(const std::string& name) const;
};

// A stock definition for characters. Parameters: triggers "Death", "Shoot",
// "Reload", "Bolt"; bool "boolShoting" and each name in `aimBools`; float
// "Speed". States: "Idle" (default), "Run" (while Speed > 0.5, with root
// velocity 3 m/s forward), "Aim" (while any aim bool is set), "Shoot",
// "Reload" and "Bolt" (one-shot, from Aim or Idle, back when done) and "Death"
// (from any state on the "Death" trigger; final).
std::shared_ptr<const AnimatorDefinition> HumanoidAnimatorDefinition(const std::vector<std::string>& aimBools = {});

enum class HandGoal { LeftHand, RightHand };

// Implemented by a component on the animator's object to take part in the IK pass.
class IKPassHandler {
 public:
  virtual ~IKPassHandler() = default;
  virtual void OnIKPass(Animator& animator) = 0;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorDefinition> definition) { SetDefinition(std::move(definition)); }

  bool applyRootMotion = false;
  bool updateInUnscaledTime = false;
  float speed = 1.f;

  // Resets the parameters to the definition's defaults and the machine to before its first step.
  void SetDefinition(std::shared_ptr<const AnimatorDefinition> definition);
  const AnimatorDefinition* definition() const { return definition_.get(); }

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int value);
  int GetInt(const std::string& name) const;

  // Jumps to a state now (no blend); false, with a log line, when there is none.
  bool Play(const std::string& state);
  // Empty before the first step.
  const std::string& currentStateName() const;
  bool IsInState(const std::string& name) const { return currentStateName() == name; }
  bool IsBlending() const { return previous_.has_value(); }
  float normalizedTime() const;

  // IK goals; meaningful inside the IK pass.
  void SetIKPositionWeight(HandGoal goal, float weight);
  void SetIKRotationWeight(HandGoal goal, float weight);
  void SetIKPosition(HandGoal goal, const Vec3& position);
  void SetIKRotation(HandGoal goal, const Quat& rotation);
  float GetIKPositionWeight(HandGoal goal) const;
  float GetIKRotationWeight(HandGoal goal) const;
  Vec3 GetIKPosition(HandGoal goal) const;
  Quat GetIKRotation(HandGoal goal) const;

  // This animator's instance of behaviour type B, first in state order; nullptr when none.
  template <class B>
  B* FindBehaviour() const {
    for (const auto& list : behaviours_)
      for (const auto& b : list)
        if (auto* found = dynamic_cast<B*>(b.get())) return found;
    return nullptr;
  }

  // Finds the humanoid bones again (after bones were added or replaced).
  void FindBones() { rig_.Bind(object()); }
  // One step of `seconds`; called by the AnimationSystem.
  void Advance(float seconds);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct Value {
    float number = 0.f;
    bool flag = false;
  };
  struct Running {
    int state = -1;
    float seconds = 0.f;
  };
  struct Goal {
    float positionWeight = 0.f, rotationWeight = 0.f;
    Vec3 position{0.f};
    Quat rotation = IdentityRotation();
  };

  int ParameterIndex(const std::string& name, AnimatorParameterType a, AnimatorParameterType b) const;
  bool Holds(const TransitionCondition& c) const;
  bool Ready(const StateTransition& t, const Running& from) const;
  void Take(const StateTransition& t);
  void Enter(const Running& r);
  void Exit(const Running& r);
  StateProgress Info(const Running& r) const;
  const StateDefinition& StateOf(const Running& r) const { return definition_->states[r.state]; }
  PoseSample PoseOf(const Running& r) const;
  void ApplyPoseAndRootMotion(float seconds);
  void RunIK();
  void SolveHand(HumanoidBone arm, HumanoidBone hand, const Goal& goal);

  std::shared_ptr<const AnimatorDefinition> definition_;
  std::vector<Value> values_;
  std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours_;
  std::optional<Running> current_;
  std::optional<Running> previous_;  // the state blended out, while blending
  float blendSeconds_ = 0.f, blendLength_ = 0.f;
  Goal goals_[2];
  HumanoidRig rig_;
};

}  // namespace engine
