/*
 * Builds state machine definitions and runs them for one animator. A definition is shared and
 * read-only here; the animator keeps parameter values and behaviour instances in vectors parallel
 * to the definition's parameters and states, so an index into one is valid in the other. Setters
 * only store values, and Advance acts on them: it moves time, picks a transition through Ready and
 * Holds, switches state in Take, then writes the pose and lastly the hand corrections. A blend
 * exists exactly while previous_ is set, and a state left by a blend gets its exit call when that
 * blend ends or is cut short.
 */
#include "platform/engine/animation/animator.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/base/log.h"

namespace engine {
namespace {
constexpr float kArmReach = 0.6f;  // metres from shoulder to hand when there is no hand bone
// Gives currentStateName a string that outlives the call when no state is current, as it returns a
// reference.
const std::string kNoState;

// RunIK relies on this order when it passes goals_[0] to the left arm and goals_[1] to the right.
int GoalIndex(HandGoal goal) { return goal == HandGoal::LeftHand ? 0 : 1; }
}  // namespace

// Definition ---------------------------------------------------------------

AnimatorDefinition& AnimatorDefinition::AddParameter(std::string name, AnimatorParameterType type,
                                                     float defaultValue) {
  parameters.push_back({std::move(name), type, defaultValue});
  return *this;
}

StateDefinition& AnimatorDefinition::AddState(std::string name, HumanoidPose pose) {
  StateDefinition s;
  s.name = std::move(name);
  s.pose = pose;
  states.push_back(std::move(s));
  return states.back();
}

// The first state of that name wins; nullptr when there is none.
StateDefinition* AnimatorDefinition::FindState(const std::string& name) {
  for (StateDefinition& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const StateDefinition* AnimatorDefinition::FindState(const std::string& name) const {
  return const_cast<AnimatorDefinition*>(this)->FindState(name);
}

std::shared_ptr<const AnimatorDefinition> HumanoidAnimatorDefinition(const std::vector<std::string>& aimBools) {
  using T = AnimatorParameterType;
  auto c = std::make_shared<AnimatorDefinition>();
  for (const char* trigger : {"Death", "Shoot", "Reload", "Bolt"}) c->AddParameter(trigger, T::Trigger);
  // Names already present are skipped, so passing "boolShoting" or a repeated name in aimBools
  // adds no second parameter.
  std::vector<std::string> aims{"boolShoting"};
  for (const std::string& name : aimBools)
    if (std::find(aims.begin(), aims.end(), name) == aims.end()) aims.push_back(name);
  for (const std::string& name : aims) c->AddParameter(name, T::Bool);
  c->AddParameter("Speed", T::Float);

  // Back to idle once no aim bool is set.
  StateTransition toIdle{"Idle", {}, std::nullopt, 0.25f};
  // Conditions of one transition must all hold, so a single aim bool still set blocks the way back
  // to idle.
  for (const std::string& name : aims) toIdle.conditions.push_back({name, ConditionMode::IsClear});

  struct OneShot {
    const char* name;
    HumanoidPose pose;
    float length;
  };
  const OneShot oneShots[] = {{"Shoot", HumanoidPose::Shoot, 0.4f},
                              {"Reload", HumanoidPose::Reload, 1.2f},
                              {"Bolt", HumanoidPose::Reload, 0.7f}};

  // Each state gets its transitions before the next AddState, which may move the states and leave
  // this reference dangling.
  StateDefinition& idle = c->AddState("Idle", HumanoidPose::Idle);
  // One transition per bool makes any of them enough. These come before the run transition, so an
  // aim bool wins over a Speed of 0.8 in the same step.
  for (const std::string& name : aims) idle.To({"Aim", {{name, ConditionMode::IsSet}}, std::nullopt, 0.2f});
  idle.To({"Run", {{"Speed", ConditionMode::Above, 0.5f}}, std::nullopt, 0.2f});
  for (const OneShot& o : oneShots) idle.To({o.name, {{o.name, ConditionMode::IsSet}}, std::nullopt, 0.1f});

  StateDefinition& run = c->AddState("Run", HumanoidPose::Run);
  run.rootVelocity = {0.f, 0.f, 3.f};
  // Both comparisons are strict: at a Speed of exactly 0.5 neither this nor the idle-to-run
  // transition fires, and the current state stays.
  run.To({"Idle", {{"Speed", ConditionMode::Below, 0.5f}}, std::nullopt, 0.2f});

  StateDefinition& aim = c->AddState("Aim", HumanoidPose::Aim);
  aim.To(toIdle);
  for (const OneShot& o : oneShots) aim.To({o.name, {{o.name, ConditionMode::IsSet}}, std::nullopt, 0.05f});

  for (const OneShot& o : oneShots) {
    StateDefinition& s = c->AddState(o.name, o.pose);
    s.loop = false;
    s.length = o.length;
    // Tried first at the end of the motion, for Reload after 1.2 s. If an aim bool is set its
    // conditions fail, and the transition below, which has only an exit time, leads to Aim.
    StateTransition done = toIdle;
    done.exitTime = 1.f;
    done.duration = 0.15f;
    s.To(done);
    s.To({"Aim", {}, 1.f, 0.15f});
  }

  StateDefinition& death = c->AddState("Death", HumanoidPose::Death);
  death.loop = false;
  death.length = 0.9f;
  // Listed for any state, so it can interrupt a blend. Death has no transitions of its own, and
  // nothing else is listed here, so only Play or a new definition leads out of it.
  c->fromAnyState.push_back({"Death", {{"Death", ConditionMode::IsSet}}, std::nullopt, 0.1f});
  c->defaultState = "Idle";
  return c;
}

// Parameters -----------------------------------------------------------------

void Animator::SetDefinition(std::shared_ptr<const AnimatorDefinition> definition) {
  // Behaviours of the former definition are destroyed without an exit call, and the default state
  // is not entered until the next Advance.
  definition_ = std::move(definition);
  values_.clear();
  behaviours_.clear();
  current_.reset();
  previous_.reset();
  if (!definition_) return;
  for (const ParameterDefinition& p : definition_->parameters) values_.push_back({p.defaultValue, p.defaultValue != 0.f});
  for (const StateDefinition& s : definition_->states) {
    // A list is added even for a state without behaviours, which keeps behaviours_ aligned with
    // the state indices.
    auto& list = behaviours_.emplace_back();
    for (const auto& make : s.behaviours) list.push_back(make());
  }
}

// Takes two accepted types so that GetBool can read triggers too; other callers pass the same type
// twice. A parameter of another type counts as missing: it is logged and gives -1.
int Animator::ParameterIndex(const std::string& name, AnimatorParameterType a, AnimatorParameterType b) const {
  if (definition_)
    for (size_t i = 0; i < definition_->parameters.size(); ++i) {
      const ParameterDefinition& p = definition_->parameters[i];
      if (p.name == name && (p.type == a || p.type == b)) return static_cast<int>(i);
    }
  Log::Warning("Parameter '" + name + "' does not exist on the animator of " + object().name());
  return -1;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Bool, AnimatorParameterType::Bool); i >= 0)
    values_[i].flag = value;
}

// Reading a trigger here does not consume it.
bool Animator::GetBool(const std::string& name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Bool, AnimatorParameterType::Trigger);
  return i >= 0 && values_[i].flag;
}

void Animator::SetTrigger(const std::string& name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger); i >= 0)
    values_[i].flag = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Trigger, AnimatorParameterType::Trigger); i >= 0)
    values_[i].flag = false;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Float, AnimatorParameterType::Float); i >= 0)
    values_[i].number = value;
}

float Animator::GetFloat(const std::string& name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Float, AnimatorParameterType::Float);
  return i >= 0 ? values_[i].number : 0.f;
}

void Animator::SetInt(const std::string& name, int value) {
  if (int i = ParameterIndex(name, AnimatorParameterType::Int, AnimatorParameterType::Int); i >= 0)
    values_[i].number = static_cast<float>(value);
}

int Animator::GetInt(const std::string& name) const {
  const int i = ParameterIndex(name, AnimatorParameterType::Int, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[i].number) : 0;
}

// State machine ------------------------------------------------------------------

const std::string& Animator::currentStateName() const { return current_ ? StateOf(*current_).name : kNoState; }

float Animator::normalizedTime() const { return current_ ? Info(*current_).normalizedTime : 0.f; }

StateProgress Animator::Info(const Running& r) const {
  const StateDefinition& s = StateOf(r);
  // The floor keeps a zero length from dividing by zero; the length reported below stays as
  // defined. After 0.6 s in a 1.2 s state the normalised time is 0.5.
  const float length = std::max(s.length, 1e-4f);
  return {s.name, r.seconds / length, s.length};
}

bool Animator::Play(const std::string& state) {
  const StateDefinition* s = definition_ ? definition_->FindState(state) : nullptr;
  if (!s) {
    Log::Warning("Animator of " + object().name() + " has no state named '" + state + "'");
    return false;
  }
  // A running blend leaves two states that were entered but not exited; both get their exit call,
  // the older first, before the new state is entered. Playing the current state restarts it.
  if (previous_) Exit(*previous_);
  previous_.reset();
  if (current_) Exit(*current_);
  // The found state lies inside the states vector, so the pointer difference is its index.
  current_ = Running{static_cast<int>(s - definition_->states.data()), 0.f};
  Enter(*current_);
  return true;
}

void Animator::Enter(const Running& r) {
  for (const auto& b : behaviours_[r.state]) b->OnStateEnter(*this, Info(r));
}

void Animator::Exit(const Running& r) {
  for (const auto& b : behaviours_[r.state]) b->OnStateExit(*this, Info(r));
}

bool Animator::Holds(const TransitionCondition& c) const {
  int i = -1;
  for (size_t k = 0; k < definition_->parameters.size(); ++k)
    if (definition_->parameters[k].name == c.parameter) i = static_cast<int>(k);
  // An unknown parameter fails every mode, IsClear included.
  if (i < 0) return false;
  const Value& v = values_[i];
  switch (c.mode) {
    case ConditionMode::IsSet: return v.flag;
    case ConditionMode::IsClear: return !v.flag;
    case ConditionMode::Above: return v.number > c.threshold;
    case ConditionMode::Below: return v.number < c.threshold;
    case ConditionMode::Is: return v.number == c.threshold;
    case ConditionMode::IsNot: return v.number != c.threshold;
  }
  return false;
}

bool Animator::Ready(const StateTransition& t, const Running& from) const {
  assert((!t.conditions.empty() || t.exitTime) && "an animator transition needs conditions or an exit time");
  // The time is not wrapped for looping states: an exit time of 1 is met after the first cycle and
  // stays met. With no conditions, all_of is true and the exit time alone decides.
  if (t.exitTime && Info(from).normalizedTime < *t.exitTime) return false;
  return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const TransitionCondition& c) { return Holds(c); });
}

void Animator::Take(const StateTransition& t) {
  const StateDefinition* destination = definition_->FindState(t.destination);
  // Leaving before the triggers are cleared means a transition to an unknown state consumes
  // nothing.
  if (!destination) {
    Log::Warning("Animator of " + object().name() + " has no state named '" + t.destination + "'");
    return;
  }
  for (const TransitionCondition& c : t.conditions)
    for (size_t k = 0; k < definition_->parameters.size(); ++k)
      if (definition_->parameters[k].name == c.parameter &&
          definition_->parameters[k].type == AnimatorParameterType::Trigger)
        values_[k].flag = false;
  // Only two states can be blended, so the older one is dropped here and the new blend starts from
  // the interrupted state's own pose.
  if (previous_) Exit(*previous_);  // a blend cut short
  previous_ = current_;
  current_ = Running{static_cast<int>(destination - definition_->states.data()), 0.f};
  Enter(*current_);
  blendSeconds_ = 0.f;
  blendLength_ = t.duration;
  // With no duration the blend ends at once, so the old state exits in this same step, after the
  // new one was entered.
  if (blendLength_ <= 0.f) {
    Exit(*previous_);
    previous_.reset();
  }
}

void Animator::Advance(float seconds) {
  if (!definition_ || definition_->states.empty()) return;
  // The bones are looked up on the first step rather than when the definition is set.
  if (!rig_.bound()) rig_.Bind(object());
  if (!current_) {
    const StateDefinition* s = definition_->defaultState.empty() ? &definition_->states.front()
                                                               : definition_->FindState(definition_->defaultState);
    // A default state name that matches nothing falls back to the first state.
    if (!s) s = &definition_->states.front();
    current_ = Running{static_cast<int>(s - definition_->states.data()), 0.f};
    Enter(*current_);
  } else {
    // Negative steps or speeds count as zero, so time never runs backwards through them. The blend
    // uses this step without the state's own speed: at speed 2, a 0.1 s step moves the blend by
    // 0.2 s and a state of speed 0.5 by 0.1 s.
    const float dt = std::max(0.f, seconds * speed);
    current_->seconds += dt * StateOf(*current_).speed;
    if (previous_) {
      previous_->seconds += dt * StateOf(*previous_).speed;
      blendSeconds_ += dt;
      if (blendSeconds_ >= blendLength_) {
        // The blend is cleared before the exit call, so a behaviour that asks IsBlending there
        // gets false.
        const Running left = *previous_;
        previous_.reset();
        Exit(left);
      }
    }
  }

  const StateTransition* chosen = nullptr;
  for (const StateTransition& t : definition_->fromAnyState)
    if (t.destination != currentStateName() && Ready(t, *current_)) {
      chosen = &t;
      break;
    }
  // A blend that finished above no longer counts, so the current state's transitions can fire in
  // the same step.
  if (!chosen && !previous_)
    for (const StateTransition& t : StateOf(*current_).transitions)
      if (Ready(t, *current_)) {
        chosen = &t;
        break;
      }
  if (chosen) Take(*chosen);

  // A state entered in this step is also updated in it; the state being blended out gets no
  // updates.
  for (const auto& b : behaviours_[current_->state]) b->OnStateUpdate(*this, Info(*current_));
  ApplyPoseAndRootMotion(seconds);
  RunIK();
}

PoseSample Animator::PoseOf(const Running& r) const {
  const StateDefinition& s = StateOf(r);
  // A state that does not loop holds the pose at its length; a looping one passes its growing time
  // on to the sampler.
  const float t = s.loop ? r.seconds : std::min(r.seconds, s.length);
  return SamplePose(s.pose, t);
}

void Animator::ApplyPoseAndRootMotion(float seconds) {
  // Share of the current state, from 0 at the start of a blend to 1. Moving from Idle to Run over
  // 0.2 s, it is 0.25 after 0.05 s, and the root velocity below is then 0.75 m/s.
  const float weight = previous_ && blendLength_ > 0.f ? Clamp01(blendSeconds_ / blendLength_) : 1.f;
  const PoseSample pose = previous_ ? BlendPoses(PoseOf(*previous_), PoseOf(*current_), weight) : PoseOf(*current_);
  rig_.Apply(pose);
  if (!applyRootMotion) return;
  Vec3 velocity = StateOf(*current_).rootVelocity * StateOf(*current_).speed;
  if (previous_) {
    const Vec3 before = StateOf(*previous_).rootVelocity * StateOf(*previous_).speed;
    velocity = before + (velocity - before) * weight;
  }
  const float dt = std::max(0.f, seconds * speed);
  // The object's rotation turns the velocity out of its own frame, so forward follows where the
  // object faces.
  if (velocity != Vec3(0.f)) transform().Translate(transform().rotation() * velocity * dt);
}

// IK -------------------------------------------------------------------------------

void Animator::SetIKPositionWeight(HandGoal g, float w) { goals_[GoalIndex(g)].positionWeight = Clamp01(w); }
void Animator::SetIKRotationWeight(HandGoal g, float w) { goals_[GoalIndex(g)].rotationWeight = Clamp01(w); }
void Animator::SetIKPosition(HandGoal g, const Vec3& p) { goals_[GoalIndex(g)].position = p; }
// Normalised because the Slerp in SolveHand needs a unit quaternion.
void Animator::SetIKRotation(HandGoal g, const Quat& r) { goals_[GoalIndex(g)].rotation = glm::normalize(r); }
float Animator::GetIKPositionWeight(HandGoal g) const { return goals_[GoalIndex(g)].positionWeight; }
float Animator::GetIKRotationWeight(HandGoal g) const { return goals_[GoalIndex(g)].rotationWeight; }
Vec3 Animator::GetIKPosition(HandGoal g) const { return goals_[GoalIndex(g)].position; }
Quat Animator::GetIKRotation(HandGoal g) const { return goals_[GoalIndex(g)].rotation; }

void Animator::RunIK() {
  // Only the weights are cleared; positions and rotations keep their last values, without effect
  // until a handler raises a weight again.
  for (Goal& g : goals_) g.positionWeight = g.rotationWeight = 0.f;
  // Handlers are collected first because a callback may change the component list while it is
  // being walked. Each reference is checked again before its call, since an earlier handler may
  // have removed or disabled that component.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object().components())
    if (dynamic_cast<IKPassHandler*>(c.get())) handlers.emplace_back(c.get());
  for (const Ref<Component>& ref : handlers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) dynamic_cast<IKPassHandler*>(c)->OnIKPass(*this);
  SolveHand(HumanoidBone::LeftArm, HumanoidBone::LeftHand, goals_[0]);
  SolveHand(HumanoidBone::RightArm, HumanoidBone::RightHand, goals_[1]);
}

void Animator::SolveHand(HumanoidBone armBone, HumanoidBone handBone, const Goal& goal) {
  SceneObject* arm = rig_.bone(armBone);
  SceneObject* hand = rig_.bone(handBone);
  if (!arm) return;
  Transform& a = arm->transform();
  // The arm turns before the hand's rotation is set, since turning the arm would carry the hand
  // along and spoil it.
  if (goal.positionWeight > 0.f) {
    const Vec3 shoulder = a.position();
    const Vec3 tip = hand ? hand->transform().position() : a.TransformPoint({0.f, -kArmReach, 0.f});
    const Vec3 now = tip - shoulder, wanted = goal.position - shoulder;
    // A direction needs some length, so a goal or hand lying on the shoulder leaves the arm as
    // posed.
    if (glm::length(now) > 1e-5f && glm::length(wanted) > 1e-5f) {
      // Only the arm's direction changes, not its reach: with the hand 0.6 m from the shoulder and
      // the goal 0.9 m away, full weight leaves the hand 0.3 m short.
      const Quat aimed = FromToRotation(now, wanted) * a.rotation();
      a.SetRotation(Slerp(a.rotation(), aimed, goal.positionWeight));
    }
  }
  if (hand && goal.rotationWeight > 0.f)
    hand->transform().SetRotation(Slerp(hand->transform().rotation(), goal.rotation, goal.rotationWeight));
}

// Being in the system's list is what gets this animator stepped; the two hooks must stay paired.
void Animator::OnActivate() { runtime().system<AnimationSystem>().Add(*this); }
void Animator::OnDeactivate() { runtime().system<AnimationSystem>().Remove(*this); }

}  // namespace engine
