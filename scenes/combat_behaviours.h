// The behaviour a level's content gives its characters beyond health and
// ragdoll: the patrol path, the alert relay, a rifle with its muzzle flash and
// shot sound, and the attacker or mission-2 settings with their paths and
// targets. Runs after every character of the level is built, so that targets
// can name any of them; "player" names the player's rig.
#pragma once

#include <vector>

#include "core/level_layout.h"
#include "platform/engine/objects/runtime.h"

namespace scenes {

// `characters[i]` is the object built for `contents[i]`.
void AddCombatBehaviours(engine::Runtime& rt, engine::SceneObject* levelRoot,
                            const std::vector<CharacterContent>& contents,
                            const std::vector<engine::SceneObject*>& characters);

}  // namespace scenes
