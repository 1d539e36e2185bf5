// What a humanoid character looks like: the visible pieces on each of its
// bones, built from primitive meshes on child objects so that they follow the
// bone in every pose and in the ragdoll. A head with hair on a neck, a chest
// and belly in the shirt, hips with a belt, sleeved upper and lower arms with
// bare hands, trousered thighs and shins, and shoes. The pieces have no
// colliders: the bones' colliders decide where a shot lands.
#pragma once

#include "platform/engine/animation/humanoid_pose.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/material.h"

namespace engine {

// The colours of a character's clothes and skin, one material each, shared by
// all its pieces.
struct HumanoidOutfit {
  MaterialPtr shirt, trousers, skin, dark;  // dark: shoes, belt and hair

  static HumanoidOutfit Dressed(const Color& shirt, const Color& skin);
};

// Trousers for a shirt: a darker shade of it, or a mid neutral when the shirt
// is already too dark for a darker shade to stand apart.
Color TrousersFor(const Color& shirt);

// Adds the pieces of `which` under `bone`, sized for a character of
// `scale` × 1.8 m.
void AddHumanoidLook(Runtime& runtime, SceneObject& bone, HumanoidBone which, float scale, const HumanoidOutfit& outfit);

}  // namespace engine
