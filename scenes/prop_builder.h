// Props: scenery built from primitive pieces (trees, rocks, lamps, fences,
// vehicles, cranes, containers, tanks, towers), each with box colliders that
// stop rays and bodies. Every kind's shape lives in one table entry in
// prop_builder.cpp. A lamp carries a point light at its head. A prop with a
// path drives along it from the level's start; riders are parented to it.
#pragma once

#include "core/level_layout.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

// Builds the prop under `parent` and returns its root object (base at the
// prop's position, turned by its yaw; the pieces are scaled, the root is not,
// so riders keep their size).
engine::SceneObject* BuildProp(engine::Runtime& rt, engine::SceneObject* parent, const PropContent& prop, int index);

}  // namespace scenes
