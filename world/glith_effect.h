// A glitch: while active, a burst that flashes `red` and `black` in turn
// (0.05 s each, four times, then one frame, then both off), first 1.5 s after
// activation and then again after a random 2 to 4 s. Deactivation hides both
// and stops everything pending.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/scene_object.h"

class GlithEffect : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> red;
  engine::Ref<engine::SceneObject> black;

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  void OnComplete();
  void Show(bool redShown, bool blackShown);
  engine::Routine Glitch();

  engine::RoutineHandle glitch_;
};
