/*
 * Computes humanoid poses as plain data from elapsed time, then writes them to scene objects.
 * SamplePose picks a generator, which starts from rest and overwrites the turns it needs;
 * BlendPoses can mix two results before HumanoidRig::Apply puts one on the bones. The sampling
 * side keeps no state, so equal inputs give equal poses. The rig holds the state: Bind must run
 * before Apply, because Apply works from the objects and rest transforms Bind stored.
 */
#include "platform/engine/animation/humanoid_pose.h"

#include <cmath>

#include "platform/engine/objects/scene_object.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;

// Enum order is the array index. The hands come last (7 and 8), past the end of
// PoseSample::rotations, so Turn may only be given the first seven bones.
int Index(HumanoidBone b) { return static_cast<int>(b); }

// Eases in and out with zero slope at both ends: 0.25 gives 0.156 and 0.5 gives 0.5. The clamp
// holds the result at 1 for later times.
float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3.f - 2.f * t);
}

// Writes a turn (Euler degrees) for one bone.
void Turn(PoseSample& p, HumanoidBone b, const Vec3& degrees) { p.rotations[Index(b)] = FromEuler(degrees); }

PoseSample Idle(float s) {
  PoseSample p = RestPose();
  const float breath = std::sin(kTwoPi * s / 3.f);
  Turn(p, HumanoidBone::Spine, {2.f * breath, 0.f, 0.f});
  Turn(p, HumanoidBone::Head, {-1.f * breath, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftArm, {0.f, 0.f, -5.f - breath});
  Turn(p, HumanoidBone::RightArm, {0.f, 0.f, 5.f + breath});
  return p;
}

// Rifle at the shoulder: the right arm points forward, the left arm reaches
// across under the barrel. `kick` adds recoil (degrees upward).
PoseSample Aim(float s, float kick) {
  PoseSample p = RestPose();
  const float sway = std::sin(kTwoPi * s / 4.f);
  // A kick of 14 tips the spine by -3.5, the right arm to -102 and the left arm to -85 degrees.
  Turn(p, HumanoidBone::Spine, {-kick * 0.25f, 12.f + sway, 0.f});
  Turn(p, HumanoidBone::Head, {4.f, -10.f, 0.f});
  Turn(p, HumanoidBone::RightArm, {-88.f - kick, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftArm, {-78.f - kick * 0.5f, -28.f, 0.f});
  Turn(p, HumanoidBone::LeftLeg, {-6.f, 0.f, -4.f});
  Turn(p, HumanoidBone::RightLeg, {6.f, 0.f, 4.f});
  return p;
}

PoseSample Reload(float s) {
  // Starts from Aim so that the spine sway and leg stance carry over; the turns below replace the
  // arms and head outright.
  PoseSample p = Aim(s, 0.f);
  const float work = std::sin(kTwoPi * s / 1.2f);
  Turn(p, HumanoidBone::RightArm, {-60.f, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftArm, {-45.f + 20.f * work, -35.f, 0.f});
  Turn(p, HumanoidBone::Head, {18.f, -10.f, 0.f});
  return p;
}

PoseSample Run(float s) {
  PoseSample p = RestPose();
  // One stride takes 0.66 s. At 0.165 s swing is 1: left leg 35, right leg -35, each arm opposite
  // to the leg on its side.
  const float swing = std::sin(kTwoPi * s / 0.66f);
  Turn(p, HumanoidBone::Spine, {12.f, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftLeg, {35.f * swing, 0.f, 0.f});
  Turn(p, HumanoidBone::RightLeg, {-35.f * swing, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftArm, {-28.f * swing, 0.f, -6.f});
  Turn(p, HumanoidBone::RightArm, {28.f * swing, 0.f, 6.f});
  // The absolute value lowers the hips twice per stride, once for each leg's reach.
  p.hipsOffset = {0.f, -0.04f * std::abs(swing), 0.f};
  return p;
}

PoseSample Death(float s) {
  PoseSample p = RestPose();
  // Halfway, at 0.45 s, fall is 0.5, so the hips are turned -42.5 degrees and lowered by 0.4.
  const float fall = Smooth(s / 0.9f);
  Turn(p, HumanoidBone::Hips, {-85.f * fall, 0.f, 0.f});
  Turn(p, HumanoidBone::Head, {-20.f * fall, 0.f, 0.f});
  Turn(p, HumanoidBone::LeftArm, {0.f, 0.f, -65.f * fall});
  Turn(p, HumanoidBone::RightArm, {0.f, 0.f, 65.f * fall});
  Turn(p, HumanoidBone::LeftLeg, {-12.f * fall, 0.f, -8.f * fall});
  Turn(p, HumanoidBone::RightLeg, {-8.f * fall, 0.f, 8.f * fall});
  p.hipsOffset = {0.f, -0.8f * fall, 0.f};
  return p;
}
}  // namespace

const char* BoneName(HumanoidBone bone) {
  // The names must stay in enum order, since Bind looks objects up by these strings.
  static const char* const names[kHumanoidBoneCount] = {"Hips",    "Spine",    "Head",     "LeftArm", "RightArm",
                                                        "LeftLeg", "RightLeg", "LeftHand", "RightHand"};
  return names[Index(bone)];
}

PoseSample RestPose() {
  PoseSample p;
  p.rotations.fill(IdentityRotation());
  return p;
}

PoseSample SamplePose(HumanoidPose pose, float seconds) {
  // Negative times sample the start of the pose.
  const float s = std::max(0.f, seconds);
  switch (pose) {
    case HumanoidPose::None: return RestPose();
    case HumanoidPose::Idle: return Idle(s);
    case HumanoidPose::Aim: return Aim(s, 0.f);
    // The recoil fades exponentially: 14 degrees at 0 s, about 5.2 at 0.1 s.
    case HumanoidPose::Shoot: return Aim(s, 14.f * std::exp(-s * 10.f));
    case HumanoidPose::Reload: return Reload(s);
    case HumanoidPose::Run: return Run(s);
    case HumanoidPose::Death: return Death(s);
  }
  return RestPose();
}

PoseSample BlendPoses(const PoseSample& a, const PoseSample& b, float t) {
  t = Clamp01(t);
  PoseSample out;
  for (int i = 0; i < kPosedBoneCount; ++i) out.rotations[i] = Slerp(a.rotations[i], b.rotations[i], t);
  out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
  return out;
}

SceneObject* FindDescendant(const SceneObject& root, const std::string& name) {
  // An earlier child's whole subtree is searched before the next child, so with duplicate names
  // the first in that order wins.
  for (const auto& child : root.children()) {
    if (child->name() == name) return child.get();
    if (SceneObject* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

void HumanoidRig::Bind(const SceneObject& root) {
  for (int i = 0; i < kHumanoidBoneCount; ++i) {
    SceneObject* o = FindDescendant(root, BoneName(static_cast<HumanoidBone>(i)));
    // A bone that is not found gets an empty entry, which also clears what an earlier Bind stored.
    bones_[i] = o ? Bone{o, o->transform().localPosition(), o->transform().localRotation()} : Bone{};
  }
  bound_ = true;
}

void HumanoidRig::Apply(const PoseSample& pose) const {
  for (int i = 0; i < kPosedBoneCount; ++i) {
    SceneObject* o = bones_[i].object.get();
    if (!o) continue;
    // Built from the stored rest rather than the current rotation, so repeated calls do not
    // accumulate.
    o->transform().SetLocalRotation(bones_[i].restRotation * pose.rotations[i]);
    if (i == Index(HumanoidBone::Hips)) o->transform().SetLocalPosition(bones_[i].restPosition + pose.hipsOffset);
  }
}

}  // namespace engine
