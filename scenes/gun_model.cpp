#include "scenes/gun_model.h"

#include <string>

#include "scenes/mesh_piece.h"

namespace scenes {

namespace {

using engine::PrimitiveMesh;

constexpr engine::Color kMetal{0.16f, 0.17f, 0.19f, 1.f};
constexpr engine::Color kSteel{0.42f, 0.44f, 0.47f, 1.f};
constexpr engine::Color kGlass{0.25f, 0.55f, 0.75f, 1.f};
constexpr engine::Color kBrass{0.85f, 0.66f, 0.25f, 1.f};
// Each gun's furniture (stock and grip) in its own colour.
constexpr engine::Color kFurniture[] = {{0.45f, 0.28f, 0.14f, 1.f}, {0.30f, 0.34f, 0.22f, 1.f},
                                        {0.55f, 0.48f, 0.36f, 1.f}, {0.20f, 0.22f, 0.26f, 1.f},
                                        {0.50f, 0.12f, 0.10f, 1.f}};

engine::SceneObject* AddPoint(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name,
                              const engine::Vec3& at) {
  engine::SceneObject* point = rt.CreateObject(name, parent);
  point->transform().SetLocalPosition(at);
  return point;
}

// A cylinder lying along the model's X axis.
engine::SceneObject* AddTube(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name,
                             const engine::Vec3& at, float length, float diameter, const engine::Color& color) {
  engine::SceneObject* tube =
      &AddPiece(rt, parent, name, PrimitiveMesh::Cylinder, at, {diameter, length / 2.f, diameter}, color)->object();
  tube->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
  return tube;
}

}  // namespace

ShopGunEntity* BuildGunModel(engine::Runtime& rt, engine::SceneObject* parent, const GunsData& data, int index) {
  engine::SceneObject* model = rt.CreateObject("Gun" + std::to_string(index), parent);
  const engine::Color furniture = kFurniture[index % std::size(kFurniture)];
  const float barrel = 0.42f + 0.04f * static_cast<float>(index);

  AddPiece(rt, model, "Stock", PrimitiveMesh::Box, {-0.42f, -0.03f, 0.f}, {0.30f, 0.11f, 0.05f}, furniture);
  AddPiece(rt, model, "Grip", PrimitiveMesh::Box, {-0.22f, -0.09f, 0.f}, {0.05f, 0.12f, 0.045f}, furniture)
      ->object().transform().SetLocalEulerAngles({0.f, 0.f, -15.f});
  AddPiece(rt, model, "Receiver", PrimitiveMesh::Box, {-0.06f, 0.f, 0.f}, {0.40f, 0.08f, 0.06f}, kMetal);
  AddTube(rt, model, "Barrel", {0.14f + barrel / 2.f, 0.01f, 0.f}, barrel, 0.026f, kMetal);

  engine::SceneObject* muzzle = AddTube(rt, model, "Muzzle", {0.16f + barrel, 0.01f, 0.f}, 0.07f, 0.045f, kSteel);
  engine::SceneObject* scope = AddTube(rt, model, "Scope", {-0.06f, 0.09f, 0.f}, 0.26f, 0.05f, kMetal);
  // Lenses on both caps, in the scope tube's own frame (its axis is its Y).
  AddPiece(rt, scope, "FrontLens", PrimitiveMesh::Cylinder, {0.f, 1.f, 0.f}, {1.1f, 0.03f, 1.1f}, kGlass);
  AddPiece(rt, scope, "RearLens", PrimitiveMesh::Cylinder, {0.f, -1.f, 0.f}, {1.1f, 0.03f, 1.1f}, kGlass);
  AddPiece(rt, model, "ScopeMount", PrimitiveMesh::Box, {-0.06f, 0.055f, 0.f}, {0.10f, 0.03f, 0.03f}, kSteel);
  engine::SceneObject* magazine =
      &AddPiece(rt, model, "Magazine", PrimitiveMesh::Box, {0.02f, -0.10f, 0.f}, {0.07f, 0.13f, 0.045f}, kSteel)
           ->object();
  magazine->transform().SetLocalEulerAngles({0.f, 0.f, 8.f});

  engine::SceneObject* bullet = AddTube(rt, model, "Bullet", {0.30f, -0.30f, 0.08f}, 0.08f, 0.018f, kBrass);
  bullet->SetActive(false);

  auto* entity = model->AddComponent<ShopGunEntity>();
  entity->data = data;
  entity->scope = AddPoint(rt, model, "ScopeFocus", {-0.06f, 0.09f, 0.f});
  entity->muzzle = AddPoint(rt, model, "MuzzleFocus", {0.16f + barrel, 0.01f, 0.f});
  entity->magzine = AddPoint(rt, model, "MagazineFocus", {0.02f, -0.10f, 0.f});
  entity->ammo = AddPoint(rt, model, "AmmoFocus", {0.30f, -0.30f, 0.08f});
  entity->scopeObject = scope;
  entity->muzzleObject = muzzle;
  entity->magzineObject = magazine;
  entity->Bullet = bullet;
  model->AddComponent<RotateAroundGun>()->canRotate = false;
  model->SetActive(false);
  return entity;
}

}  // namespace scenes
