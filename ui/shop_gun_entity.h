// ShopGunEntity: one gun model on show (store and upgrade screens). Holds the
// gun's static record, records where the model stood when first shown, and
// carries the focus points and parts the upgrade screen uses.
#pragma once

#include "core/static_data.h"
#include "platform/engine/objects/component.h"
#include "weapons/rotate_around_gun.h"

class ShopGunEntity : public engine::Component {
 public:
  GunsData data;
  float qat_x = 0.f, qat_y = 0.f, qat_z = 0.f, qat_w = 1.f;
  float pos_x = 0.f, pos_y = 0.f, pos_z = 0.f;
  RotateAroundGun* gun = nullptr;
  engine::Ref<engine::SceneObject> ammo, magzine, muzzle, scope;
  engine::Ref<engine::SceneObject> muzzleObject, scopeObject, magzineObject;
  engine::Ref<engine::SceneObject> ammoMesh;
  engine::Ref<engine::SceneObject> Bullet;

  // Stops the turning, puts the model back where it was first shown and shows the bullet.
  void ResetAndStop();

 protected:
  void OnCreate() override;
};
