/*
 * Switches humanoid bones between kinematic animation and dynamic physics, and blends them back.
 * OnCreate gathers the bones into parallel vectors that share one index. Both start calls go
 * through Loosen, and BeginBlend makes the loose bones kinematic again for OnLateFrame to ease
 * home. While bones are loose, OnFrame records their world poses and OnLateFrame restores them, so
 * the recording has to come before the animator writes its pose.
 */
#include "platform/ragdoll.h"

#include "platform/engine/animation/animator.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"

namespace engine {
namespace {
// Each ragdoll's bones get a collision group of their own.
int NextCollisionGroup() {
  static int next = 0x52000000;
  return ++next;
}

// Within a micrometre and a few thousandths of a degree. The rotation's bound
// must stay above float rounding: a bound that rounds to 1 rejects even an
// unchanged pose, and re-placing a resting bone every frame keeps it awake.
bool SamePose(const Vec3& p, const Quat& r, const Vec3& q, const Quat& s) {
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  return glm::length(p - q) < 1e-6f && std::abs(glm::dot(r, s)) > 1.f - 1e-6f;
}
}  // namespace

// A part whose ragdoll is gone counts as none, so callers can use ragdoll() on the result without
// a check.
RagdollBodyPart* BodyPartOf(const Collider& collider) {
  RagdollBodyPart* part = collider.GetComponent<RagdollBodyPart>();
  return part && part->ragdoll() ? part : nullptr;
}

void Ragdoll::OnCreate() {
  const int group = NextCollisionGroup();
  if (PhysicsBody* own = GetComponent<PhysicsBody>()) own->SetCollisionGroup(group);
  for (int b = 0; b < kPosedBoneCount; ++b) {
    const auto kind = static_cast<HumanoidBone>(b);
    SceneObject* o = FindDescendant(object(), BoneName(kind));
    if (!o) continue;
    auto* body = o->GetComponent<PhysicsBody>();
    auto* collider = o->GetComponent<Collider>();
    if (!body || !collider) {
      Log::Warning(std::string("Ragdoll bone without a body and a collider: ") + o->name());
      continue;
    }
    body->SetKinematic(true);
    body->SetCollisionGroup(group);
    RagdollBodyPart* part = o->GetComponent<RagdollBodyPart>();
    if (!part) part = o->AddComponent<RagdollBodyPart>();
    // The index is taken before the push_back, so it equals the position the bone is about to get.
    // Skipped bones leave no gap: if the second kind is missing, the third gets index 1, and
    // kinds_ is what leads back to the kind.
    part->index_ = static_cast<int>(bones_.size());
    part->ragdoll_ = this;
    bones_.push_back({o, body, collider});
    kinds_.push_back(kind);
  }
  // These vectors are sized once, after the last bone is added. The other methods index them by
  // bone without checking, so bones_ must not grow later.
  loose_.assign(bones_.size(), false);
  blending_.assign(bones_.size(), false);
  everyBone_.assign(bones_.size(), true);
  mask_.assign(bones_.size(), false);
  worldPoses_.resize(bones_.size());
  animatedLocal_.resize(bones_.size());
  blendFrom_.resize(bones_.size());
}

int Ragdoll::IndexOf(const Transform& transform) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].object.get() == &transform.object()) return static_cast<int>(i);
  return -1;
}

int Ragdoll::IndexOf(HumanoidBone bone) const {
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i] == bone) return static_cast<int>(i);
  return -1;
}

double Ragdoll::now() const { return runtime().time().time; }

bool Ragdoll::TakePush(bool ignoreHitInterval) {
  if (!ignoreHitInterval && now() - lastPush_ < hitInterval) return false;
  lastPush_ = now();
  return true;
}

// Blending ends for every bone, including those outside the mask, so a caller must put bones that
// are still blending into the mask or they stay where they are. Bones already loose keep the local
// pose saved when they were first loosened.
void Ragdoll::Loosen(const std::vector<bool>& loose) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    blending_[i] = false;
    if (!loose[i] || loose_[i]) continue;
    SceneObject* o = bones_[i].object.get();
    PhysicsBody* body = bones_[i].body.get();
    if (!o || !body) continue;
    animatedLocal_[i] = {o->transform().localPosition(), o->transform().localRotation()};
    body->SetKinematic(false);
    loose_[i] = true;
  }
  // Recorded at once because OnLateFrame may come before the next OnFrame and would otherwise put
  // the bones back at stale poses.
  RecordLoosePoses();
}

void Ragdoll::RecordLoosePoses() {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (SceneObject* o = bones_[i].object.get(); o && loose_[i])
      worldPoses_[i] = {o->transform().position(), o->transform().rotation()};
}

// Climbs from each bone through its parents, so a bone is found below a struck part even with
// other objects in between, and a struck part also finds itself. Indices out of range are skipped.
void Ragdoll::MaskWithDescendants(std::span<const int> parts) {
  mask_.assign(bones_.size(), false);
  for (int index : parts) {
    if (index < 0 || index >= static_cast<int>(bones_.size())) continue;
    const SceneObject* part = bones_[index].object.get();
    if (!part) continue;
    for (size_t i = 0; i < bones_.size(); ++i)
      for (const SceneObject* o = bones_[i].object.get(); o; o = o->parent())
        if (o == part) {
          mask_[i] = true;
          break;
        }
  }
}

void Ragdoll::StartRagdoll(std::span<const int> parts, std::optional<Vec3> partForce,
                           std::optional<Vec3> overallForce, bool ignoreHitInterval) {
  // The state changes before the push is considered, so a dropped push still leaves a full
  // ragdoll. Starting again on a full one raises no second onHit and can only push.
  if (state_ != State::Full) {
    Loosen(everyBone_);
    state_ = State::Full;
    gettingUp_ = false;
    onHit.Invoke();
  }
  if (!(partForce || overallForce) || !TakePush(ignoreHitInterval)) return;
  if (overallForce)
    for (const Bone& bone : bones_)
      if (PhysicsBody* body = bone.body.get()) body->AddForce(*overallForce, ForceMode::VelocityChange);
  if (partForce)
    for (int index : parts)
      if (index >= 0 && index < static_cast<int>(bones_.size()))
        if (PhysicsBody* body = bones_[index].body.get()) body->AddForce(*partForce, ForceMode::Impulse);
}

void Ragdoll::StartHitReaction(std::span<const int> parts, const Vec3& force, bool ignoreHitInterval) {
  // Checked first here, so a dropped hit loosens nothing and leaves the timer as it was.
  if (!TakePush(ignoreHitInterval)) return;
  if (state_ != State::Full) {
    MaskWithDescendants(parts);
    // Bones on their way back go loose again with the struck ones.
    for (size_t i = 0; i < mask_.size(); ++i) mask_[i] = mask_[i] || blending_[i] || loose_[i];
    Loosen(mask_);
    state_ = State::HitReaction;
    // A further accepted hit restarts the time for all loose bones, not just the newly struck
    // ones.
    reactionEnds_ = now() + hitReactionSeconds;
    onHit.Invoke();
  }
  for (int index : parts)
    if (index >= 0 && index < static_cast<int>(bones_.size()))
      if (PhysicsBody* body = bones_[index].body.get()) body->AddForce(force, ForceMode::Impulse);
}

void Ragdoll::GetUp() {
  if (state_ == State::Full) BeginBlend(true);
}

// Takes every loose bone along, so none is loose while the state is Blending. Local poses are
// saved so that each bone blends relative to its parent, which may be moving too.
void Ragdoll::BeginBlend(bool gettingUp) {
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (!loose_[i]) continue;
    loose_[i] = false;
    blending_[i] = true;
    if (PhysicsBody* body = bones_[i].body.get()) body->SetKinematic(true);
    if (SceneObject* o = bones_[i].object.get())
      blendFrom_[i] = {o->transform().localPosition(), o->transform().localRotation()};
  }
  state_ = State::Blending;
  gettingUp_ = gettingUp;
  blendTime_ = 0.f;
  onStartTransition.Invoke();
}

// Poses are recorded before a blend can begin, since BeginBlend clears the loose flags that the
// recording goes by.
void Ragdoll::OnFrame() {
  RecordLoosePoses();
  if (state_ == State::HitReaction && now() >= reactionEnds_) BeginBlend(false);
}

void Ragdoll::OnLateFrame() {
  if (state_ == State::Blending) {
    blendTime_ += runtime().time().deltaTime();
    // A blend time of 0 finishes in the first late frame instead of dividing by zero. With 0.5
    // seconds, t is 0.25 after 0.125 seconds.
    const float t = blendSeconds > 0.f ? Clamp01(blendTime_ / blendSeconds) : 1.f;
    // An active animator has just posed its bones this frame: blend towards
    // that; otherwise towards the pose the bone had when it went loose.
    const Animator* animator = GetComponentInParent<Animator>();
    const bool animated = animator && animator->isActiveAndEnabled();
    for (size_t i = 0; i < bones_.size(); ++i) {
      SceneObject* o = bones_[i].object.get();
      if (!o || !blending_[i]) continue;
      Transform& tr = o->transform();
      const Quat targetRotation = animated ? tr.localRotation() : animatedLocal_[i].rotation;
      // Only the hips follow the animator's position. Other bones return to the local offset they
      // had when loosened, which removes any shift physics gave them against their parents.
      const Vec3 targetPosition =
          animated && kinds_[i] == HumanoidBone::Hips ? tr.localPosition() : animatedLocal_[i].position;
      tr.SetLocalRotation(Slerp(blendFrom_[i].rotation, targetRotation, t));
      tr.SetLocalPosition(glm::mix(blendFrom_[i].position, targetPosition, t));
    }
    if (t >= 1.f) {
      blending_.assign(bones_.size(), false);
      // The state is settled before the event, so a listener can start a new ragdoll without it
      // being overwritten.
      state_ = State::Animated;
      gettingUp_ = false;
      lastEvent.Invoke();
    }
    return;
  }
  // Loose bones stay where physics put them, whatever moved their parents or the animator did.
  for (size_t i = 0; i < bones_.size(); ++i) {
    SceneObject* o = bones_[i].object.get();
    if (!o || !loose_[i]) continue;
    Transform& tr = o->transform();
    const Pose& p = worldPoses_[i];
    if (!SamePose(tr.position(), tr.rotation(), p.position, p.rotation)) tr.SetPositionAndRotation(p.position, p.rotation);
  }
}

}  // namespace engine
