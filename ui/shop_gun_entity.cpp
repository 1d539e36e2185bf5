/*
 * Keeps the model's world pose from creation, so that ResetAndStop can undo any later turning or
 * moving.
 */
#include "ui/shop_gun_entity.h"

void ShopGunEntity::OnCreate() {
  const engine::Quat q = transform().rotation();
  qat_x = q.x;
  qat_y = q.y;
  qat_z = q.z;
  qat_w = q.w;
  const engine::Vec3 p = transform().position();
  pos_x = p.x;
  pos_y = p.y;
  pos_z = p.z;
  gun = GetComponent<RotateAroundGun>();
}

void ShopGunEntity::ResetAndStop() {
  if (gun) gun->canRotate = false;
  transform().SetPosition({pos_x, pos_y, pos_z});
  // The constructor takes w first, unlike the order in which the fields are declared.
  transform().SetRotation(engine::Quat(qat_w, qat_x, qat_y, qat_z));
  if (engine::SceneObject* bullet = Bullet.get()) bullet->SetActive(true);
}
