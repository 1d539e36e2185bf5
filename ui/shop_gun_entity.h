// ShopGunEntity: one gun model on display. Records the model's world pose when
// first active; holds the gun's static record, the focus points of the four
// upgrade kinds and the upgrade parts on the model.
#pragma once

#include "core/static_data.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"
#include "weapons/rotate_around_gun.h"

class ShopGunEntity : public engine::Component {
 public:
  GunsData data;
  float qat_x = 0.f, qat_y = 0.f, qat_z = 0.f, qat_w = 1.f;
  float pos_x = 0.f, pos_y = 0.f, pos_z = 0.f;
  engine::Ref<RotateAroundGun> gun;
  engine::Ref<engine::SceneObject> ammo, magzine, muzzle, scope;
  engine::Ref<engine::SceneObject> muzzleObject, scopeObject, magzineObject;
  engine::Ref<engine::SceneObject> ammoMesh;
  engine::Ref<engine::SceneObject> Bullet;

  // Stops the turning, puts the model back to its recorded pose and shows the bullet.
  void ResetAndStop();

 protected:
  void OnCreate() override;
};
