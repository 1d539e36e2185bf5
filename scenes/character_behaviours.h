// The behaviours a level's content can give a character beyond standing in
// place: roaming on its own (Enemy on a character controller, with the legacy
// clips "Run" and "Idle") or walking through an action sequence
// (StateController with MoveSplineAction over a waypoint path). With the debug
// keys on, a roamer draws its debug ray and a sequenced character restarts its
// walk on Space (DebugEnemy).
#pragma once

#include "core/level_layout.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

// Before the character is built: what its root needs instead of the usual capsule.
bool NeedsOwnRootCollider(const CharacterContent& content);
// After the character is built and placed under `level`.
void AddCharacterBehaviour(engine::Runtime& rt, engine::SceneObject* level, engine::SceneObject* character,
                           const CharacterContent& content, bool debugKeys);

}  // namespace scenes
