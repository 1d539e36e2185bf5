// Builds a humanoid character from a few settings: a root object standing on
// its feet at the origin of its frame, with the bones of humanoid_pose.h as
// child objects in their rest pose (identity local rotations, arms and legs
// hanging along -Y), each bone with a collider, a kinematic physics body, a
// joint to its parent bone, a Ragdoll on the root, and the figure of
// humanoid_look.h over them. Optionally the root carries a capsule of its own
// with a kinematic body, on the ignore-ray-cast layer so that rays pass it and reach
// the bones. Sizes scale with the height.
#pragma once

#include <string>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics_layers.h"
#include "platform/humanoid_look.h"

namespace engine {

struct HumanoidCharacterSettings {
  std::string name = "Character";
  float height = 1.8f;  // metres, feet to the top of the head
  float mass = 70.f;    // kilograms, shared among the bones
  Color color{0.45f, 0.45f, 0.5f, 1.f};  // the shirt; the trousers follow from it
  Color skinColor{0.85f, 0.7f, 0.55f, 1.f};
  HumanoidRole role = HumanoidRole::Civilian;  // picks the garment
  std::string bodyTag = "Enemy";
  std::string headTag = "Head";
  int boneLayer = kDefaultLayer;
  bool rootCapsule = true;
};

// The root object; the life cycle of what it builds runs as Runtime::Build says.
SceneObject* BuildHumanoidCharacter(Runtime& runtime, const HumanoidCharacterSettings& settings,
                                    SceneObject* parent = nullptr);

}  // namespace engine
