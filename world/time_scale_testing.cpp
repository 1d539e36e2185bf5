/*
 * Logs frame and physics ticks while keys set the time scale that paces a moving object.
 */
#include "world/time_scale_testing.h"

#include "platform/engine/base/log.h"
#include "platform/engine/input/input.h"
#include "platform/engine/objects/runtime.h"

void TimeScaleTesting::OnFrame() {
  engine::Log::Info("Update");
  const engine::Input& input = runtime().system<engine::Input>();
  engine::Time& time = runtime().time();
  if (input.GetKeyDown(engine::Key::Space)) time.timeScale = 0.f;
  // Tested last, so L wins if both keys go down in one frame.
  if (input.GetKeyDown(engine::Key::L)) time.timeScale = 1.f;
  transform().SetPosition(transform().position() + transform().forward() * (speed * time.deltaTime()));
}

void TimeScaleTesting::OnPhysicsStep() { engine::Log::Info("Fixed Update"); }
