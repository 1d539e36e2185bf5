/*
 * Reloads by index whichever scene is active when R goes down.
 */
#include "world/debug_script.h"

#include "platform/engine/input/input.h"

void DebugScript::OnFrame() {
  if (runtime().system<engine::Input>().GetKeyDown(engine::Key::R))
    runtime().scenes().LoadScene(runtime().scenes().activeSceneIndex());
}
