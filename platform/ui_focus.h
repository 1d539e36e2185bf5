// Keyboard and gamepad focus over the UI. The arrow keys move a focus between
// the buttons a press could reach (shown, interactable and not covered where
// they are drawn), to the nearest one in that direction; Tab steps through them
// in reading order. Return presses the focused button as the pointer would,
// at its centre; Escape presses the shown "Back" (or "Done", "Close",
// "Resume") button. The first move or press with no focus picks the button
// nearest the top left. Reads the keys of engine::Input once a frame, after
// the routines, so a replay of the keys moves the same focus.
#pragma once

#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_widgets.h"

namespace engine {

class UiFocus : public System {
 public:
  explicit UiFocus(Runtime& runtime) : runtime_(runtime) {}
  void OnAfterRoutines() override;

  // The focused button while a press could reach it, else null.
  Button* focused();
  // The buttons focus can move to now, with their centres in canvas units.
  struct Candidate {
    Button* button;
    Vec2 centre;
  };
  std::vector<Candidate> Candidates();

 private:
  void Move(const Vec2& direction);
  void Step();
  void Confirm();
  void Back();
  // The focused candidate's index, picking the first in reading order when none is.
  int FocusIndex(const std::vector<Candidate>& candidates, bool pick);

  Runtime& runtime_;
  Ref<Button> focused_;
};

}  // namespace engine
