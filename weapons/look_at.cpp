/*
 * Re-aims the object at its target each frame; without one, its rotation stays put.
 */
#include "weapons/look_at.h"

void LookAt::OnFrame() {
  if (engine::SceneObject* t = target.get()) transform().LookAt(t->transform().position());
}
