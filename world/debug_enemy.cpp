/*
 * Polls the key every frame, but only while a spline is set.
 */
#include "world/debug_enemy.h"

#include "platform/engine/input/input.h"

void DebugEnemy::OnFrame() {
  if (spline && runtime().system<engine::Input>().GetKeyDown(engine::Key::Space)) spline->StartFollowing();
}
