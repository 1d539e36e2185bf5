// The things in a level that blow up, built from its layout: bombs (with the
// level's explosion pool), drones and helicopters. A drone or helicopter is a
// vehicle with health; its death sets it off.
#pragma once

#include "core/level_layout.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

// The level's explosion pool, when the level holds bombs; call before AddBomb.
void AddExplosionPool(engine::Runtime& rt, engine::SceneObject* parent);
void AddBomb(engine::Runtime& rt, engine::SceneObject* parent, const BombContent& content, int index);
void AddDrone(engine::Runtime& rt, engine::SceneObject* parent, const VehicleContent& content);
void AddHelicopter(engine::Runtime& rt, engine::SceneObject* parent, const VehicleContent& content);

}  // namespace scenes
