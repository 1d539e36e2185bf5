// What a humanoid character looks like: one skinned figure from the people's
// model (content/models/humanoid.glb) on the bones of humanoid_character.h,
// so that it bends with them in every pose and in the ragdoll. A body shape
// and a head (with its hair) are picked by a seed from the character's name,
// so that a crowd is not one person repeated; clothes go by role: the shirt
// in the character's colour, trousers that follow from it, shoes, and a
// garment of the role (a guard's vest and cap, a worker's overalls, a
// civilian's jacket or dress, an officer's coat). The figure has no
// colliders: the bones' colliders decide where a shot lands.
#pragma once

#include <string>

#include "platform/engine/objects/runtime.h"

namespace engine {

inline constexpr int kHumanoidBodyShapes = 5;
inline constexpr int kHumanoidHeads = 8;

enum class HumanoidRole { Guard, Worker, Civilian, Officer };
enum class HumanoidGarment { Vest, Overalls, Jacket, Dress, Coat };

// A character's figure and colours. A garment colours what it covers of the
// body below it alike (a jacket its chest and sleeves), so that the two read
// as one wherever a far, coarse level of one shows through the other.
struct HumanoidDress {
  int body = 0;  // 0 .. kHumanoidBodyShapes - 1
  int head = 0;  // 0 .. kHumanoidHeads - 1
  HumanoidGarment garment = HumanoidGarment::Jacket;
  bool cap = false;
  Color skin, sleeves, chest, seat, trousers, shoes, hair, garmentColor;
};

// Trousers for a shirt: a darker shade of it, or a mid neutral when the shirt
// is already too dark for a darker shade to stand apart.
Color TrousersFor(const Color& shirt);

// The same name, role and colours always give the same dress.
HumanoidDress DressFor(const std::string& name, HumanoidRole role, const Color& shirt, const Color& skin);

// Adds the figure under `root`, whose bones stand in their rest pose, for a
// character of `scale` x 1.8 m. Throws ContentError when the model is missing
// or bad.
void AddHumanoidLook(Runtime& runtime, SceneObject& root, const HumanoidDress& dress, float scale);

}  // namespace engine
