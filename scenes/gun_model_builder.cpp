#include "scenes/gun_model_builder.h"

#include <array>

#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/model_cache.h"
#include "platform/engine/render/model_renderer.h"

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

// A part of rifle `gun` from the rifles' model, in `colour` where it takes the gun's finish.
engine::SceneObject* Part(engine::Runtime& rt, const engine::ModelPtr& rifles, int gun, const std::string& name,
                          engine::SceneObject* parent, const engine::Color& colour, const engine::Vec3& position, int layer,
                          const engine::Vec3& scale = engine::Vec3(1.f), const engine::Vec3& euler = engine::Vec3(0.f)) {
  engine::SceneObject* part = rt.CreateObject(name, parent);
  part->SetLayer(layer);
  part->transform().SetLocalPosition(position);
  part->transform().SetLocalEulerAngles(euler);
  part->transform().SetLocalScale(scale);
  auto* look = part->AddComponent<engine::ModelRenderer>();
  look->Show(rifles, "Rifle" + std::to_string(gun) + name);
  look->SetColor("Finish", colour);
  return part;
}

}  // namespace

GunModel BuildGunModel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, int gunIndex,
                       const GunsData& gun, int layer) {
  using engine::Vec3;
  const GunColours& c = kFinishes[static_cast<size_t>(gunIndex) % kFinishes.size()];
  const float barrelLength = 0.5f + 0.6f * gun.range / 100.f;
  const float scopeRadius = 0.05f + 0.05f * gun.maxZoom / 100.f;
  const float magazineDepth = 0.12f + 0.22f * gun.magzineSize / 100.f;
  const float bodyLength = 0.45f;
  // The model is centred on its root: the stock starts at -half, the muzzle ends at +half.
  const float total = 0.40f + bodyLength + barrelLength + 0.10f;
  const float start = -total * 0.5f;

  GunModel model;
  model.root = rt.CreateObject(name, parent);
  model.root->SetLayer(layer);
  engine::SceneObject* root = model.root;
  const engine::ModelPtr rifles = engine::LoadContentModel(rt, "rifles");
  const int g = static_cast<int>(static_cast<size_t>(gunIndex) % kFinishes.size());
  const float stockEnd = start + 0.40f;
  Part(rt, rifles, g, "Stock", root, c.stock, {start + 0.20f, -0.03f, 0.f}, layer, Vec3(1.f), {0.f, 0.f, -6.f});
  Part(rt, rifles, g, "Grip", root, c.stock, {stockEnd + 0.02f, -0.12f, 0.f}, layer);
  const float bodyCentre = stockEnd + bodyLength * 0.5f;
  Part(rt, rifles, g, "Receiver", root, c.metal, {bodyCentre, 0.f, 0.f}, layer);
  Part(rt, rifles, g, "Bolt", root, c.metal, {bodyCentre - 0.1f, 0.03f, 0.f}, layer);
  Part(rt, rifles, g, "TriggerGuard", root, c.accent, {stockEnd + 0.09f, -0.055f, 0.f}, layer);
  const float barrelStart = stockEnd + bodyLength;
  // The barrel and the scope are a unit long and wide in the model: stretched to the gun's.
  Part(rt, rifles, g, "Barrel", root, c.metal, {barrelStart + barrelLength * 0.5f, 0.02f, 0.f}, layer,
       {barrelLength, 0.035f, 0.035f});
  model.muzzle = Part(rt, rifles, g, "Muzzle", root, c.accent, {barrelStart + barrelLength + 0.05f, 0.02f, 0.f}, layer);
  const float scopeLength = 2.f * (0.18f + 0.10f * gun.maxZoom / 100.f);
  model.scope = Part(rt, rifles, g, "Scope", root, kScopeBody, {bodyCentre, 0.06f + scopeRadius + 0.03f, 0.f}, layer,
                     {scopeLength, scopeRadius * 2.f, scopeRadius * 2.f});
  Part(rt, rifles, g, "Mount", root, c.metal, {bodyCentre, 0.075f, 0.f}, layer);
  // The magazine is a unit deep in the model: as deep as the gun's rounds ask.
  model.magazine = Part(rt, rifles, g, "Magazine", root, c.accent, {bodyCentre + 0.06f, -0.055f - magazineDepth * 0.5f, 0.f},
                        layer, {1.f, magazineDepth, 1.f}, {0.f, 0.f, -8.f});
  model.bullet = rt.CreateObject("Bullet", root);
  model.bullet->SetLayer(layer);
  model.bullet->transform().SetLocalPosition({bodyCentre, -0.35f, 0.15f});
  model.bullet->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  model.bullet->transform().SetLocalScale({0.03f, 0.05f, 0.03f});
  model.bullet->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Capsule,
                                                   engine::Material::Create("Lit", {0.85f, 0.65f, 0.25f, 1.f}));
  model.bullet->SetActive(false);
  return model;
}

}  // namespace scenes
