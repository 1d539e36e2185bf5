/*
 * Dresses a character in two steps: DressFor turns name, role and colours into a plain
 * description, and AddHumanoidLook turns that into parts under the root. The picks come from a
 * hash of the name, not from random state. Colours are settled in order, shirt first, then
 * trousers, then the role's garment, which may take over the areas it covers.
 */
#include "platform/humanoid_look.h"

#include <cstdint>

#include "platform/engine/render/model_cache.h"
#include "platform/engine/render/model_renderer.h"

namespace engine {
namespace {

constexpr Color kShoes{0.1f, 0.09f, 0.08f, 1.f};
constexpr Color kNeutralTrousers{0.38f, 0.36f, 0.31f, 1.f};
// A guard's gear: dark, or light where the trousers are dark.
constexpr Color kDarkGear{0.2f, 0.22f, 0.18f, 1.f};
constexpr Color kLightGear{0.46f, 0.52f, 0.6f, 1.f};
constexpr Color kHair[] = {{0.08f, 0.07f, 0.06f, 1.f}, {0.22f, 0.14f, 0.08f, 1.f}, {0.35f, 0.22f, 0.12f, 1.f},
                           {0.62f, 0.5f, 0.3f, 1.f},   {0.55f, 0.55f, 0.55f, 1.f}};

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// FNV-1a: a seed that stays the same for a name across runs and machines.
uint32_t Seed(const std::string& name) {
  // The cast gives bytes above 127 the same value whether char is signed or not; the
  // multiplication wraps modulo 2^32, as unsigned arithmetic does.
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

const char* GarmentMesh(HumanoidGarment garment) {
  switch (garment) {
    case HumanoidGarment::Vest: return "Vest";
    case HumanoidGarment::Overalls: return "Overalls";
    case HumanoidGarment::Jacket: return "Jacket";
    case HumanoidGarment::Dress: return "Dress";
    case HumanoidGarment::Coat: break;
  }
  return "Coat";
}

ModelRenderer* AddPart(Runtime& runtime, SceneObject& root, const ModelPtr& model, const std::string& name,
                             const std::string& mesh, float scale) {
  auto* part = runtime.CreateObject(name, &root)->AddComponent<ModelRenderer>();
  part->Bind(model, mesh, root, scale);
  return part;
}

}  // namespace

Color TrousersFor(const Color& shirt) {
  // Luminance weighs green most, so even a pure red shirt (0.2126) counts as dark and gets the
  // neutral.
  if (Luminance(shirt) < 0.25f) return kNeutralTrousers;
  // Darker and half way to grey, so that a bright shirt gets sober trousers.
  const Color shade{shirt.r * 0.6f, shirt.g * 0.6f, shirt.b * 0.6f, shirt.a};
  const float grey = Luminance(shade);
  // Averaging with grey keeps the luminance at 0.6 of the shirt's. A shirt of (0.45, 0.45, 0.5)
  // gives a shade of (0.27, 0.27, 0.3), a grey of 0.272 and trousers of about (0.271, 0.271,
  // 0.286).
  return {(shade.r + grey) * 0.5f, (shade.g + grey) * 0.5f, (shade.b + grey) * 0.5f, shirt.a};
}

HumanoidDress DressFor(const std::string& name, HumanoidRole role, const Color& shirt, const Color& skin) {
  const uint32_t seed = Seed(name);
  HumanoidDress d;
  // Each pick shifts the seed by a different amount, so that body, head, hair and garment do not
  // change in step. Changing one of the counts gives existing names another look.
  d.body = static_cast<int>(seed % kHumanoidBodyShapes);
  d.head = static_cast<int>((seed >> 8) % kHumanoidHeads);
  d.hair = kHair[(seed >> 16) % std::size(kHair)];
  d.skin = skin;
  d.shoes = kShoes;
  d.sleeves = shirt;
  d.chest = shirt;
  d.trousers = TrousersFor(shirt);
  d.seat = d.trousers;
  d.garmentColor = shirt;
  switch (role) {
    case HumanoidRole::Guard:
      d.garment = HumanoidGarment::Vest;
      // Trousers have 0.6 of the shirt's luminance, or about 0.36 when neutral. So shirts from
      // 0.25 to 0.5 get light gear, and darker or brighter ones dark gear.
      d.garmentColor = Luminance(d.trousers) > 0.3f ? kDarkGear : kLightGear;
      d.chest = d.garmentColor;
      d.cap = true;
      break;
    case HumanoidRole::Worker:
      d.garment = HumanoidGarment::Overalls;
      d.garmentColor = d.trousers;
      break;
    case HumanoidRole::Civilian:
      d.garment = (seed >> 24) % 2 ? HumanoidGarment::Dress : HumanoidGarment::Jacket;
      if (d.garment == HumanoidGarment::Dress) d.seat = d.garmentColor;
      break;
    case HumanoidRole::Officer:
      d.garment = HumanoidGarment::Coat;
      d.seat = d.garmentColor;
      break;
  }
  return d;
}

void AddHumanoidLook(Runtime& runtime, SceneObject& root, const HumanoidDress& dress, float scale) {
  const ModelPtr model = LoadContentModel(runtime, "humanoid");
  ModelRenderer* body = AddPart(runtime, root, model, "BodyLook", "Body" + std::to_string(dress.body), scale);
  body->SetColor("Skin", dress.skin);
  body->SetColor("Shirt", dress.sleeves);
  body->SetColor("Chest", dress.chest);
  body->SetColor("Seat", dress.seat);
  body->SetColor("Trousers", dress.trousers);
  body->SetColor("Shoes", dress.shoes);
  ModelRenderer* head = AddPart(runtime, root, model, "HeadLook", "Head" + std::to_string(dress.head), scale);
  head->SetColor("Skin", dress.skin);
  head->SetColor("Hair", dress.hair);
  // The body number is part of the garment's mesh name too: body 3 with a vest binds Body3 and
  // Vest3. A new body shape therefore needs a mesh of every garment, while the cap has one for
  // all.
  ModelRenderer* garment =
      AddPart(runtime, root, model, "GarmentLook", GarmentMesh(dress.garment) + std::to_string(dress.body), scale);
  garment->SetColor("Garment", dress.garmentColor);
  if (dress.cap) AddPart(runtime, root, model, "CapLook", "Cap", scale)->SetColor("Garment", dress.garmentColor);
}

}  // namespace engine
