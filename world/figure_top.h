// The top of a character's figure: how far above its origin (its feet) the
// highest of its colliders reaches, so a marker can be set above its head.
// 0 for an object with no collider.
#pragma once

#include "platform/engine/objects/scene_object.h"

float FigureTop(engine::SceneObject& character);
