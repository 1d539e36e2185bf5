/*
 * Builds a gun from boxes, cylinders and a capsule, laid end to end along X from the stock to the
 * muzzle. The gun's stats are first turned into lengths, the total length then gives the starting
 * x, and each part is placed from the running joints between stock, body and barrel. The parts are
 * children of one root, so a caller can move, turn or scale the whole gun through it, and those a
 * caller needs to reach are returned by pointer.
 */
#include "scenes/gun_model_builder.h"

#include <array>

#include "platform/engine/render/mesh_renderer.h"

namespace scenes {

namespace {

struct GunColours {
  engine::Color stock, metal, accent;
};

// Wood, polymer, desert, arctic and a dark finish with a gold trim, by gun index.
constexpr std::array<GunColours, 5> kFinishes{{
    {{0.45f, 0.28f, 0.15f, 1.f}, {0.22f, 0.23f, 0.24f, 1.f}, {0.10f, 0.10f, 0.11f, 1.f}},
    {{0.18f, 0.20f, 0.17f, 1.f}, {0.28f, 0.30f, 0.27f, 1.f}, {0.45f, 0.50f, 0.35f, 1.f}},
    {{0.70f, 0.58f, 0.38f, 1.f}, {0.35f, 0.32f, 0.27f, 1.f}, {0.55f, 0.45f, 0.30f, 1.f}},
    {{0.85f, 0.87f, 0.90f, 1.f}, {0.30f, 0.33f, 0.38f, 1.f}, {0.20f, 0.45f, 0.70f, 1.f}},
    {{0.12f, 0.12f, 0.13f, 1.f}, {0.20f, 0.20f, 0.22f, 1.f}, {0.85f, 0.68f, 0.25f, 1.f}},
}};

// Every gun's scope is dark anodised metal, whatever its finish.
constexpr engine::Color kScopeBody{0.11f, 0.115f, 0.12f, 1.f};

// Position, turn and size are relative to the parent, and the layer is set on each part
// separately, since a camera's layer mask must find all of them.
engine::SceneObject* Part(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                          engine::PrimitiveMesh mesh, const engine::Color& colour, const engine::Vec3& position,
                          const engine::Vec3& scale, int layer, const engine::Vec3& euler = engine::Vec3(0.f)) {
  engine::SceneObject* part = rt.CreateObject(name, parent);
  part->SetLayer(layer);
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalEulerAngles(euler);
  part->transform().SetLocalScale(scale);
  part->AddComponent<engine::MeshRenderer>(mesh, engine::Material::Create("Lit", colour));
  return part;
}

}  // namespace

GunModel BuildGunModel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, int gunIndex,
                       const GunsData& gun, int layer) {
  using engine::PrimitiveMesh;
  using engine::Vec3;
  // The index wraps around the finishes, so a sixth gun (index 5) gets the first finish again
  // instead of reading past the array.
  const GunColours& c = kFinishes[static_cast<size_t>(gunIndex) % kFinishes.size()];
  // Each size is a base plus a share of the stat, with 100 as the full share: a range of 50 gives
  // a barrel of 0.8 m, a range of 100 one of 1.1 m. Nothing is clamped, so larger stats keep
  // growing the part.
  const float barrelLength = 0.5f + 0.6f * gun.range / 100.f;
  const float scopeRadius = 0.05f + 0.05f * gun.maxZoom / 100.f;
  const float magazineDepth = 0.12f + 0.22f * gun.magzineSize / 100.f;
  const float bodyLength = 0.45f;
  // The model is centred on its root: the stock starts at -half, the muzzle ends at +half.
  const float total = 0.40f + bodyLength + barrelLength + 0.10f;
  // With a range of 50 the total is 0.40 + 0.45 + 0.80 + 0.10 = 1.75 m, so the stock starts at x =
  // -0.875 and the muzzle ends at +0.875. A change to a part's length must be made in the total
  // too, or the gun is no longer centred.
  const float start = -total * 0.5f;

  GunModel model;
  model.root = rt.CreateObject(name, parent);
  model.root->SetLayer(layer);
  engine::SceneObject* root = model.root;
  const float stockEnd = start + 0.40f;
  Part(rt, "Stock", root, PrimitiveMesh::Box, c.stock, {start + 0.20f, -0.03f, 0.f}, {0.40f, 0.14f, 0.08f}, layer,
       {0.f, 0.f, -6.f});
  Part(rt, "Grip", root, PrimitiveMesh::Box, c.stock, {stockEnd + 0.02f, -0.12f, 0.f}, {0.07f, 0.16f, 0.07f}, layer,
       {0.f, 0.f, 15.f});
  const float bodyCentre = stockEnd + bodyLength * 0.5f;
  Part(rt, "Body", root, PrimitiveMesh::Box, c.metal, {bodyCentre, 0.f, 0.f}, {bodyLength, 0.11f, 0.09f}, layer);
  Part(rt, "Trigger", root, PrimitiveMesh::Box, c.accent, {stockEnd + 0.10f, -0.08f, 0.f}, {0.04f, 0.06f, 0.02f}, layer);
  const float barrelStart = stockEnd + bodyLength;
  // Cylinders stand along Y, 2 m tall: turned to lie along X, scaled to the length.
  Part(rt, "Barrel", root, PrimitiveMesh::Cylinder, c.metal, {barrelStart + barrelLength * 0.5f, 0.02f, 0.f},
       {0.035f, barrelLength * 0.5f, 0.035f}, layer, {0.f, 0.f, 90.f});
  model.muzzle = Part(rt, "Muzzle", root, PrimitiveMesh::Cylinder, c.accent,
                      {barrelStart + barrelLength + 0.05f, 0.02f, 0.f}, {0.06f, 0.05f, 0.06f}, layer, {0.f, 0.f, 90.f});
  // The centre rises with the radius, so a wider tube grows upward and its underside stays at y =
  // 0.09, just inside the top of the mount at 0.10.
  model.scope = Part(rt, "Scope", root, PrimitiveMesh::Cylinder, kScopeBody, {bodyCentre, 0.06f + scopeRadius + 0.03f, 0.f},
                     {scopeRadius * 2.f, 0.18f + 0.10f * gun.maxZoom / 100.f, scopeRadius * 2.f}, layer, {0.f, 0.f, 90.f});
  Part(rt, "ScopeMount", root, PrimitiveMesh::Box, c.metal, {bodyCentre, 0.075f, 0.f}, {0.10f, 0.05f, 0.04f}, layer);
  // Half the depth is taken off below -0.055, the underside of the body, so a deeper magazine
  // grows downward and its top stays against the body, apart from the slight tilt.
  model.magazine = Part(rt, "Magazine", root, PrimitiveMesh::Box, c.accent,
                        {bodyCentre + 0.06f, -0.055f - magazineDepth * 0.5f, 0.f}, {0.08f, magazineDepth, 0.06f}, layer,
                        {0.f, 0.f, -8.f});
  model.bullet = Part(rt, "Bullet", root, PrimitiveMesh::Capsule, {0.85f, 0.65f, 0.25f, 1.f},
                      {bodyCentre, -0.35f, 0.15f}, {0.03f, 0.05f, 0.03f}, layer, {0.f, 0.f, 90.f});
  model.bullet->SetActive(false);
  return model;
}

}  // namespace scenes
