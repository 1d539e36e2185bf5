// Ragdolls: a humanoid whose bones (child objects named as in humanoid_pose.h,
// each with a collider and a physics body, parents tied by joints) follow the
// animation as kinematic bodies until the ragdoll starts; then they turn into
// jointed dynamic bodies that fall and collide with the world, while the
// animator's pose is kept off them. A hit reaction does the same for the
// struck parts and the bones below them only, for a moment, then blends them
// back into the animation. The bones of one ragdoll (and a body on the
// character's own object) share a collision group, so they never push each
// other.
//
// Forces: a part force is an impulse (newton seconds) at each listed part; an
// overall force is a velocity change (metres per second) given to every bone.
// Within hitInterval seconds (scaled) of the last accepted push a new push is
// dropped unless the call ignores the interval; the change of state happens
// in any case. Timers run on scaled time.
//
// Bone indices are positions in bones(), in the order of HumanoidBone.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_body.h"

namespace engine {

class Ragdoll;

// On each bone object: the bone's index and the ragdoll it belongs to.
class RagdollBodyPart : public Component {
 public:
  int index() const { return index_; }
  Ragdoll* ragdoll() const { return ragdoll_.get(); }

 private:
  friend class Ragdoll;
  int index_ = -1;
  Ref<Ragdoll> ragdoll_;
};

// The body part a collider is, or nullptr when it is none.
RagdollBodyPart* BodyPartOf(const Collider& collider);

class Ragdoll : public Component {
 public:
  struct Bone {
    Ref<SceneObject> object;
    Ref<PhysicsBody> body;
    Ref<Collider> collider;
  };

  float hitInterval = 0.2f;         // seconds between accepted pushes
  float hitReactionSeconds = 0.4f;  // struck parts hang loose this long
  float blendSeconds = 0.5f;        // back into the animation

  // A push turned bones loose (ragdoll or hit reaction).
  Event<> onHit;
  // The bones are back in the animation.
  Event<> lastEvent;
  // The blend back into the animation begins.
  Event<> onStartTransition;

  // Turns every bone loose for good. `parts` take `partForce`, every bone `overallForce`.
  // (Each call that takes parts also takes a braced list, which costs no heap call.)
  void StartRagdoll(std::span<const int> parts = {}, std::optional<Vec3> partForce = std::nullopt,
                    std::optional<Vec3> overallForce = std::nullopt, bool ignoreHitInterval = false);
  void StartRagdoll(std::initializer_list<int> parts, std::optional<Vec3> partForce = std::nullopt,
                    std::optional<Vec3> overallForce = std::nullopt, bool ignoreHitInterval = false) {
    StartRagdoll(std::span<const int>(parts.begin(), parts.size()), partForce, overallForce, ignoreHitInterval);
  }
  // Turns the listed parts and the bones below them loose, pushes the parts,
  // and blends them back after hitReactionSeconds. On a full ragdoll it only pushes.
  void StartHitReaction(std::span<const int> parts, const Vec3& force, bool ignoreHitInterval = false);
  void StartHitReaction(std::initializer_list<int> parts, const Vec3& force, bool ignoreHitInterval = false) {
    StartHitReaction(std::span<const int>(parts.begin(), parts.size()), force, ignoreHitInterval);
  }
  // From a full ragdoll, blends back into the animation (isGettingUp meanwhile).
  void GetUp();

  bool isFullRagdoll() const { return state_ == State::Full; }
  bool isGettingUp() const { return state_ == State::Blending && gettingUp_; }
  // Some bone is loose or blending back.
  bool isActive() const { return state_ != State::Animated; }

  const std::vector<Bone>& bones() const { return bones_; }
  // The index of the bone on this transform's object, or -1.
  int IndexOf(const Transform& transform) const;
  // The bone with this name's index, or -1.
  int IndexOf(HumanoidBone bone) const;

  void OnCreate() override;
  void OnFrame() override;
  void OnLateFrame() override;

 private:
  enum class State { Animated, HitReaction, Full, Blending };
  struct Pose {
    Vec3 position{0.f};
    Quat rotation = IdentityRotation();
  };

  void Loosen(const std::vector<bool>& loose);
  bool TakePush(bool ignoreHitInterval);
  void BeginBlend(bool gettingUp);
  void RecordLoosePoses();
  // Fills mask_ with the struck parts and every bone below them.
  void MaskWithDescendants(std::span<const int> parts);
  double now() const;

  std::vector<Bone> bones_;
  std::vector<HumanoidBone> kinds_;
  std::vector<bool> loose_;     // dynamic now
  std::vector<bool> blending_;  // kinematic, on their way back into the animation
  std::vector<bool> everyBone_;  // all true: a full ragdoll's mask
  std::vector<bool> mask_;       // a hit reaction's mask, kept so a hit allocates nothing
  std::vector<Pose> worldPoses_;   // loose bones, as physics left them this frame
  std::vector<Pose> animatedLocal_;  // each bone's local pose when it was turned loose
  std::vector<Pose> blendFrom_;      // local poses when the blend began
  State state_ = State::Animated;
  bool gettingUp_ = false;
  double lastPush_ = -1e9;
  double reactionEnds_ = 0.0;
  float blendTime_ = 0.f;
};

}  // namespace engine
