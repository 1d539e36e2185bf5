// The upgrade screen's gun: the shared gun model (gun_model_builder.h) at
// three quarters of its size, about 1.2 m long along its own +X axis (muzzle
// at +X), carrying a ShopGunEntity with the gun's record, the focus
// points of the four upgrade kinds, the upgrade parts and a bullet lying by it,
// and a RotateAroundGun (not turning until a screen turns it on).
#pragma once

#include "core/static_data.h"
#include "platform/engine/objects/runtime.h"
#include "ui/shop_gun_entity.h"

namespace scenes {

// Gun `index` of the game, under `parent`; inactive.
ShopGunEntity* BuildGunModel(engine::Runtime& rt, engine::SceneObject* parent, const GunsData& data, int index);

}  // namespace scenes
