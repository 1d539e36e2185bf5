/*
 * Runs actions in order through currentTask, which DoAction reads and OnActionComplete advances.
 */
#include "world/state_controller.h"

#include "platform/engine/base/log.h"

void StateController::DoAction() {
  if (allTasksComplete_ || currentTask < 0 || currentTask >= static_cast<int>(action.size())) return;
  PlugableAction* current = action[static_cast<size_t>(currentTask)].get();
  if (current && current->canCallInUpdate) current->DoAction(*this);
}

void StateController::OnActionComplete() {
  if (allTasksComplete_) return;
  // With 3 actions, completing index 2 ends the run; an empty list ends on the first call, as 0 >=
  // -1.
  if (currentTask >= totalLengthOfTheActions - 1) {
    engine::Log::Info("All Task Complete");
    allTasksComplete_ = true;
    return;
  }
  ++currentTask;
  DoAction();
}
