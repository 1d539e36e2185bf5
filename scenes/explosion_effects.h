// The fire, smoke and blast effects of the things that blow up, as child
// objects of a given parent: engine particles and synthesised sounds. Each
// maker returns the effect's object; its particles and sounds start whenever
// the object becomes active (a blast made with `onActivation` false waits for
// its owner to play it).
#pragma once

#include "platform/engine/objects/runtime.h"

namespace scenes {

// Rising flames with a crackling loop, a warm light that flickers with them and a column of smoke above them.
engine::SceneObject* AddFireEffect(engine::Runtime& rt, engine::SceneObject* parent, float scale = 1.f);
// One burst of fireballs with a flash of light that fades with them, debris that falls back, dark smoke
// and the explosion sound.
engine::SceneObject* AddBlastEffect(engine::Runtime& rt, engine::SceneObject* parent, float scale = 1.f,
                                    bool onActivation = true);

}  // namespace scenes
