// Keyboard and gamepad focus over the UI. The arrow keys move a focus between
// the buttons and sliders a press could reach (shown, interactable and not
// covered where they are drawn), to the nearest one in that direction; Tab
// steps through them in reading order, Shift+Tab backwards. On a focused slider
// Left and Right move its value by a step instead (see StepSlider); Up, Down
// and Tab leave it. Return presses the focused button as the pointer would, at
// its centre; Escape presses the shown "Back" (or "Done", "Close", "Resume")
// button, else the shown "Pause" button, so in play it pauses and on the
// pause panel it resumes. When the focused widget goes (a panel opens over
// it, a screen closes) or there is none, the focus lands on the first widget
// in reading order that takes it when shown (Selectable::focusWhenShown); the
// first move or press with no focus picks the widget nearest the top left.
// Reads the keys of engine::Input once a frame, after the routines, so a
// replay of the keys moves the same focus. The candidate list is kept between
// calls, so asking for the focus every frame allocates nothing once warm.
#pragma once

#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_widgets.h"

namespace engine {

// Moves `slider` by `steps` steps of a twentieth of its range (at least one
// whole step of a whole-number slider); negative steps move it down.
void StepSlider(Slider& slider, float steps);

class UiFocus : public System {
 public:
  explicit UiFocus(Runtime& runtime) : runtime_(runtime) {}
  void OnAfterRoutines() override;

  // The focused button or slider while a press could reach it, else null.
  Selectable* focused();
  // The widgets focus can move to now, with their centres in canvas units;
  // valid until the next call.
  struct Candidate {
    Selectable* widget;
    Vec2 centre;
  };
  const std::vector<Candidate>& Candidates();

 private:
  void Move(const Vec2& direction);
  // Tab: one candidate on in reading order, or back with `backwards`.
  void Step(bool backwards);
  // Focuses the first widget that takes the focus when shown, unless one has it.
  void FocusFirstShown();
  void Confirm();
  void Back();
  // Left (-1) or Right (+1): moves a focused slider and returns true.
  bool StepFocusedSlider(float towardRight);
  // The focused candidate's index, picking the first in reading order when none is.
  int FocusIndex(bool pick);

  Runtime& runtime_;
  Ref<Selectable> focused_;
  std::vector<Candidate> candidates_;
};

}  // namespace engine
