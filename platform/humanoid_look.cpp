#include "platform/humanoid_look.h"

#include <string>

#include "platform/engine/render/mesh_renderer.h"

namespace engine {
namespace {

enum class Cloth { Shirt, Trousers, Skin, Dark };

// One visible piece at 1.8 m, in its bone's frame (+Z forward, limbs hanging
// along -Y): its mesh, what it is dressed in, its centre, its full size
// (capsules and cylinders: diameter, length tip to tip, diameter) and a turn
// about Z in degrees.
struct Piece {
  HumanoidBone bone;
  PrimitiveMesh mesh;
  Cloth cloth;
  Vec3 center;
  Vec3 size;
  float roll = 0.f;
};

constexpr Piece kPieces[] = {
    // Hips: the seat of the trousers under a belt.
    {HumanoidBone::Hips, PrimitiveMesh::Box, Cloth::Trousers, {0.f, -0.02f, 0.f}, {0.34f, 0.2f, 0.21f}},
    {HumanoidBone::Hips, PrimitiveMesh::Box, Cloth::Dark, {0.f, 0.085f, 0.f}, {0.35f, 0.045f, 0.22f}},
    // Spine: belly, chest and a rounded line of shoulders.
    {HumanoidBone::Spine, PrimitiveMesh::Box, Cloth::Shirt, {0.f, 0.08f, 0.f}, {0.31f, 0.2f, 0.2f}},
    {HumanoidBone::Spine, PrimitiveMesh::Box, Cloth::Shirt, {0.f, 0.33f, 0.f}, {0.37f, 0.32f, 0.23f}},
    {HumanoidBone::Spine, PrimitiveMesh::Capsule, Cloth::Shirt, {0.f, 0.45f, 0.f}, {0.13f, 0.5f, 0.13f}, 90.f},
    // Head: neck, a slightly long head, and hair over its crown and down its back to the nape.
    {HumanoidBone::Head, PrimitiveMesh::Cylinder, Cloth::Skin, {0.f, -0.005f, 0.f}, {0.1f, 0.09f, 0.1f}},
    {HumanoidBone::Head, PrimitiveMesh::Sphere, Cloth::Skin, {0.f, 0.11f, 0.01f}, {0.19f, 0.23f, 0.21f}},
    {HumanoidBone::Head, PrimitiveMesh::Sphere, Cloth::Dark, {0.f, 0.155f, -0.01f}, {0.205f, 0.15f, 0.22f}},
    {HumanoidBone::Head, PrimitiveMesh::Sphere, Cloth::Dark, {0.f, 0.115f, -0.035f}, {0.2f, 0.2f, 0.19f}},
    // Arms: sleeved upper and lower arm; the hands hang from the arm's end.
    {HumanoidBone::LeftArm, PrimitiveMesh::Capsule, Cloth::Shirt, {0.f, -0.15f, 0.f}, {0.12f, 0.36f, 0.12f}},
    {HumanoidBone::LeftArm, PrimitiveMesh::Capsule, Cloth::Shirt, {0.f, -0.44f, 0.f}, {0.1f, 0.34f, 0.1f}},
    {HumanoidBone::RightArm, PrimitiveMesh::Capsule, Cloth::Shirt, {0.f, -0.15f, 0.f}, {0.12f, 0.36f, 0.12f}},
    {HumanoidBone::RightArm, PrimitiveMesh::Capsule, Cloth::Shirt, {0.f, -0.44f, 0.f}, {0.1f, 0.34f, 0.1f}},
    {HumanoidBone::LeftHand, PrimitiveMesh::Sphere, Cloth::Skin, {0.f, 0.f, 0.f}, {0.085f, 0.12f, 0.07f}},
    {HumanoidBone::RightHand, PrimitiveMesh::Sphere, Cloth::Skin, {0.f, 0.f, 0.f}, {0.085f, 0.12f, 0.07f}},
    // Legs: thigh, shin and a shoe whose toe points forward and whose sole is at the feet.
    {HumanoidBone::LeftLeg, PrimitiveMesh::Capsule, Cloth::Trousers, {0.f, -0.2f, 0.f}, {0.17f, 0.48f, 0.17f}},
    {HumanoidBone::LeftLeg, PrimitiveMesh::Capsule, Cloth::Trousers, {0.f, -0.6f, 0.f}, {0.13f, 0.46f, 0.13f}},
    {HumanoidBone::LeftLeg, PrimitiveMesh::Box, Cloth::Dark, {0.f, -0.845f, 0.05f}, {0.11f, 0.09f, 0.27f}},
    {HumanoidBone::RightLeg, PrimitiveMesh::Capsule, Cloth::Trousers, {0.f, -0.2f, 0.f}, {0.17f, 0.48f, 0.17f}},
    {HumanoidBone::RightLeg, PrimitiveMesh::Capsule, Cloth::Trousers, {0.f, -0.6f, 0.f}, {0.13f, 0.46f, 0.13f}},
    {HumanoidBone::RightLeg, PrimitiveMesh::Box, Cloth::Dark, {0.f, -0.845f, 0.05f}, {0.11f, 0.09f, 0.27f}},
};

constexpr Color kDark{0.1f, 0.09f, 0.08f, 1.f};
constexpr Color kNeutralTrousers{0.38f, 0.36f, 0.31f, 1.f};

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The primitive's scale that gives it a full size: capsules and cylinders are 2 m long unscaled.
Vec3 ScaleFor(PrimitiveMesh mesh, const Vec3& size) {
  const bool long2 = mesh == PrimitiveMesh::Capsule || mesh == PrimitiveMesh::Cylinder;
  return {size.x, long2 ? size.y * 0.5f : size.y, size.z};
}

const MaterialPtr& Dressing(const HumanoidOutfit& outfit, Cloth cloth) {
  switch (cloth) {
    case Cloth::Shirt: return outfit.shirt;
    case Cloth::Trousers: return outfit.trousers;
    case Cloth::Skin: return outfit.skin;
    case Cloth::Dark: break;
  }
  return outfit.dark;
}

}  // namespace

Color TrousersFor(const Color& shirt) {
  if (Luminance(shirt) < 0.25f) return kNeutralTrousers;
  // Darker and half way to grey, so that a bright shirt gets sober trousers.
  const Color shade{shirt.r * 0.6f, shirt.g * 0.6f, shirt.b * 0.6f, shirt.a};
  const float grey = Luminance(shade);
  return {(shade.r + grey) * 0.5f, (shade.g + grey) * 0.5f, (shade.b + grey) * 0.5f, shirt.a};
}

HumanoidOutfit HumanoidOutfit::Dressed(const Color& shirt, const Color& skin) {
  return {Material::Create("Lit", shirt), Material::Create("Lit", TrousersFor(shirt)), Material::Create("Lit", skin),
          Material::Create("Lit", kDark)};
}

void AddHumanoidLook(Runtime& runtime, SceneObject& bone, HumanoidBone which, float scale, const HumanoidOutfit& outfit) {
  int count = 0;
  for (const Piece& piece : kPieces) {
    if (piece.bone != which) continue;
    SceneObject* view = runtime.CreateObject(bone.name() + "Mesh" + (count++ ? std::to_string(count) : ""), &bone);
    view->transform().SetLocalPosition(piece.center * scale);
    if (piece.roll != 0.f) view->transform().SetLocalEulerAngles({0.f, 0.f, piece.roll});
    view->transform().SetLocalScale(ScaleFor(piece.mesh, piece.size) * scale);
    view->AddComponent<MeshRenderer>(piece.mesh, Dressing(outfit, piece.cloth));
  }
}

}  // namespace engine
