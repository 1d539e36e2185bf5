// The 3D model of a gun, made of the parts of its rifle in the rifles' model
// (content/models/rifles.glb, one rifle per gun index): stock, grip,
// receiver, bolt, trigger guard, barrel, muzzle, scope, mount and magazine,
// with a bullet beside it. The shape follows the gun's stats (a longer barrel
// for more range, a longer and wider scope for more zoom, a deeper magazine
// for more rounds) and each gun index has its own parts and colours, so no two
// guns look alike. The model points along +X, about 1.6 m long, centred
// on its root; every part is on `layer`.
#pragma once

#include <string>

#include "core/static_data.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

struct GunModel {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* muzzle = nullptr;
  engine::SceneObject* scope = nullptr;
  engine::SceneObject* magazine = nullptr;
  engine::SceneObject* bullet = nullptr;  // inactive
};

GunModel BuildGunModel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, int gunIndex,
                       const GunsData& gun, int layer);

}  // namespace scenes
