/*
 * Reaches the cut-scene manager by scanning the runtime's components at every call, so no stored
 * pointer can outlive the scene it came from.
 */
#include "core/cut_scene_control.h"

#include "platform/engine/objects/component.h"

CutSceneControl* CutSceneControl::Find(engine::Runtime& runtime) {
  for (engine::Component* component : runtime.FindAll<engine::Component>())
    if (auto* control = dynamic_cast<CutSceneControl*>(component)) return control;
  return nullptr;
}

void StopAllCutScenes(engine::Runtime& runtime) {
  if (CutSceneControl* control = CutSceneControl::Find(runtime)) control->StopAllCutScenes();
}
