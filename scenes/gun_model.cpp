/*
 * Wraps the shared gun model for the upgrade screen: the model is built under an unscaled parent
 * and shrunk, and the parent carries the component that records the gun's data, its parts and a
 * focus point for each upgrade kind.
 */
#include "scenes/gun_model.h"

#include <string>

#include "scenes/gun_model_builder.h"

namespace scenes {

namespace {

// The upgrade screen shows the shared model at three quarters of its size, about 1.2 m long.
constexpr float kModelScale = 0.75f;

// The point hangs from the unscaled parent while the part sits under the shrunken model root, so
// the part's position has to be scaled by hand: a part at x = 0.8 gets its point at x = 0.6.
engine::SceneObject* AddPoint(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name,
                              const engine::SceneObject* part) {
  engine::SceneObject* point = rt.CreateObject(name, parent);
  point->transform().SetLocalPosition(part->transform().localPosition() * kModelScale);
  return point;
}

}  // namespace

ShopGunEntity* BuildGunModel(engine::Runtime& rt, engine::SceneObject* parent, const GunsData& data, int index) {
  engine::SceneObject* model = rt.CreateObject("Gun" + std::to_string(index), parent);
  const GunModel parts = BuildGunModel(rt, "Model", model, index, data, model->layer());
  parts.root->transform().SetLocalScale(engine::Vec3(kModelScale));

  auto* entity = model->AddComponent<ShopGunEntity>();
  entity->data = data;
  entity->scope = AddPoint(rt, model, "ScopeFocus", parts.scope);
  entity->muzzle = AddPoint(rt, model, "MuzzleFocus", parts.muzzle);
  entity->magzine = AddPoint(rt, model, "MagazineFocus", parts.magazine);
  entity->ammo = AddPoint(rt, model, "AmmoFocus", parts.bullet);
  entity->scopeObject = parts.scope;
  entity->muzzleObject = parts.muzzle;
  entity->magzineObject = parts.magazine;
  entity->Bullet = parts.bullet;
  model->AddComponent<RotateAroundGun>()->canRotate = false;
  model->SetActive(false);
  return entity;
}

}  // namespace scenes
