// Procedural poses of a humanoid, for animator states and legacy clips. A
// humanoid is a tree of child objects named after its bones ("Hips", "Spine",
// "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg", with optional
// "LeftHand" and "RightHand" under the arms), found by name anywhere under the
// animated object; missing bones are skipped. The usual nesting (spine and legs
// under the hips, head and arms under the spine) makes a turn of the hips
// carry the body, as in a fall. Bones are expected to rest with identity local
// rotations in the character's frame, arms and legs hanging along −Y.
//
// A pose is a turn of each bone away from its rest rotation (captured when the
// rig is bound) plus a shift of the hips, sampled as a function of the seconds
// spent in the pose, so that characters visibly idle, aim, fire, reload, run
// and fall.
#pragma once

#include <array>
#include <string>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"

namespace engine {

class SceneObject;

enum class HumanoidBone { Hips, Spine, Head, LeftArm, RightArm, LeftLeg, RightLeg, LeftHand, RightHand };
inline constexpr int kHumanoidBoneCount = 9;
// Bones the poses turn; the hands only follow their arms (and the hand IK).
inline constexpr int kPosedBoneCount = 7;
const char* BoneName(HumanoidBone bone);

enum class HumanoidPose {
  None,    // the rest pose
  Idle,    // standing, breathing
  Aim,     // rifle raised to the shoulder
  Shoot,   // aim with the recoil of one shot
  Reload,  // aim with the support hand working the rifle
  Run,     // legs and arms swinging, leaning forward
  Death,   // falling backwards over 0.9 s, then lying still
};

struct PoseSample {
  std::array<Quat, kPosedBoneCount> rotations;  // per bone, relative to its rest rotation
  Vec3 hipsOffset{0.f};                         // metres, in the hips' parent frame
};

PoseSample RestPose();
PoseSample SamplePose(HumanoidPose pose, float seconds);
// From `a` (t = 0) to `b` (t = 1).
PoseSample BlendPoses(const PoseSample& a, const PoseSample& b, float t);

// First object named `name` under `root` (depth first, `root` excluded).
SceneObject* FindDescendant(const SceneObject& root, const std::string& name);

// The bones of one humanoid with their rest poses.
class HumanoidRig {
 public:
  // Finds the bones under `root` and records their current local poses as rest.
  void Bind(const SceneObject& root);
  bool bound() const { return bound_; }
  SceneObject* bone(HumanoidBone b) const { return bones_[static_cast<int>(b)].object.get(); }
  // Turns the posed bones to rest × pose and shifts the hips.
  void Apply(const PoseSample& pose) const;

 private:
  struct Bone {
    Ref<SceneObject> object;
    Vec3 restPosition{0.f};
    Quat restRotation = IdentityRotation();
  };
  std::array<Bone, kHumanoidBoneCount> bones_;
  bool bound_ = false;
};

}  // namespace engine
