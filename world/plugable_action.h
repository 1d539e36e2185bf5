// A step of a StateController's sequence, shared as a data asset between the
// controllers that run it. With canCallInUpdate the controller calls DoAction
// every frame while the step is current; an action that starts something
// long-running (a walk) starts it once and ignores the later calls while it runs.
#pragma once

class StateController;

class PlugableAction {
 public:
  virtual ~PlugableAction() = default;
  bool canCallInUpdate = false;
  virtual void DoAction(StateController& controller) = 0;
};
