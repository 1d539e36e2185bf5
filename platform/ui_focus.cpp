/*
 * Once a frame, after the routines, this settles which widget has the focus and then turns that
 * frame's key presses into focus moves, slider steps or simulated pointer presses. Everything
 * rests on Candidates(), which rebuilds the shared candidates_ list from the UI's draw list. The
 * focus is remembered as a widget reference and looked up in the fresh list, so an index or
 * reference into candidates_ holds only until the next rebuild.
 */
#include "platform/ui_focus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "platform/engine/input/input.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {
namespace {

bool IsBackName(const std::string& name) {
  static const std::array<std::string, 4> kNames = {"Back", "Done", "Close", "Resume"};
  if (std::find(kNames.begin(), kNames.end(), name) != kNames.end()) return true;
  // "PanelBack" matches, "Backpack" does not; the comparison is case-sensitive.
  return name.size() > 4 && name.ends_with("Back");
}

// Escape's last resort: in play, where no back button shows, it pauses.
bool IsPauseName(const std::string& name) { return name == "Pause"; }

// Reading order: rows from the top, then from the left.
bool ReadsBefore(const UiFocus::Candidate& a, const UiFocus::Candidate& b) {
  // y grows upwards, so the larger y reads first. Centres up to 1 unit apart in height count as
  // one row, where x decides.
  if (std::abs(a.centre.y - b.centre.y) > 1.f) return a.centre.y > b.centre.y;
  return a.centre.x < b.centre.x;
}

Selectable* AsFocusable(Component* widget) {
  Selectable* s = nullptr;
  if (auto* button = dynamic_cast<Button*>(widget)) s = button;
  else if (auto* slider = dynamic_cast<Slider*>(widget)) s = slider;
  return s && s->interactable && s->isActiveAndEnabled() ? s : nullptr;
}

}  // namespace

void StepSlider(Slider& slider, float steps) {
  // Without this return, zero steps would still move a whole-number slider, since the minimum
  // below is one.
  if (steps == 0.f) return;
  float step = (slider.maxValue() - slider.minValue()) / 20.f * steps;
  // Rounds the size and then restores the sign. For a range of 0 to 5 and -1 step, 0.25 rounds to
  // 0, is raised to 1 and becomes -1.
  if (slider.wholeNumbers()) step = std::copysign(std::max(1.f, std::round(std::abs(step))), steps);
  slider.SetValue(slider.value() + step);
}

const std::vector<UiFocus::Candidate>& UiFocus::Candidates() {
  auto& ui = runtime_.system<UiSystem>();
  ui.Layout();
  candidates_.clear();
  for (const UiElement& e : ui.drawList()) {
    Selectable* widget = AsFocusable(e.widget.get());
    if (!widget) continue;
    const Vec2 centre = e.area.center();
    // The hit test at the centre must return this very widget, which drops those covered there by
    // another.
    if (!runtime_.screen().Shows(centre) || ui.SelectableAt(runtime_.screen().ToScreen(centre)) != widget) continue;
    // A widget drawn by several elements is listed once, with the centre of its first.
    if (std::none_of(candidates_.begin(), candidates_.end(), [&](const Candidate& c) { return c.widget == widget; }))
      candidates_.push_back({widget, centre});
  }
  std::sort(candidates_.begin(), candidates_.end(), ReadsBefore);
  return candidates_;
}

// A widget out of reach gives null but stays in focused_, so it counts as focused again once
// reachable, unless the focus has moved meanwhile.
Selectable* UiFocus::focused() {
  if (!focused_) return nullptr;
  for (const Candidate& c : Candidates())
    if (c.widget == focused_.get()) return c.widget;
  return nullptr;
}

// Also refreshes candidates_, which callers index straight afterwards.
int UiFocus::FocusIndex(bool pick) {
  const std::vector<Candidate>& candidates = Candidates();
  for (size_t i = 0; i < candidates.size(); ++i)
    if (candidates[i].widget == focused_.get()) return static_cast<int>(i);
  if (!pick || candidates.empty()) return -1;
  focused_ = candidates.front().widget;
  return 0;
}

void UiFocus::Move(const Vec2& direction) {
  const int at = FocusIndex(false);
  // With no focus, the key press only picks a widget and does not move on from it.
  if (at < 0) {
    FocusIndex(true);
    return;
  }
  const Vec2 from = candidates_[static_cast<size_t>(at)].centre;
  float best = 1e30f;
  for (const Candidate& c : candidates_) {
    const Vec2 d = c.centre - from;
    const float along = glm::dot(d, direction);
    if (c.widget == focused_.get() || along <= 1.f) continue;
    // Nearest ahead, with sideways distance weighing more, as the eye reads a grid.
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    // Going right, an offset of (100, 0) scores 100 and (60, 30) scores 60 + 2 * 30 = 120, so the
    // first wins. With nothing ahead the focus stays put.
    const float score = along + 2.f * across;
    if (score < best) {
      best = score;
      focused_ = c.widget;
    }
  }
}

void UiFocus::Step(bool backwards) {
  const int at = FocusIndex(false);
  if (candidates_.empty()) return;
  const int count = static_cast<int>(candidates_.size());
  // With no focus (-1), forwards gives 0 and backwards the last. Adding count - 1 keeps the
  // remainder from going negative: from 0 of 5, back gives 4.
  const int next = backwards ? (at < 0 ? count - 1 : (at + count - 1) % count) : (at + 1) % count;
  focused_ = candidates_[static_cast<size_t>(next)].widget;
}

void UiFocus::FocusFirstShown() {
  if (focused()) return;
  for (const Candidate& c : Candidates())
    if (c.widget->focusWhenShown) {
      focused_ = c.widget;
      return;
    }
}

bool UiFocus::StepFocusedSlider(float towardRight) {
  auto* slider = dynamic_cast<Slider*>(focused());
  if (!slider) return false;
  StepSlider(*slider, slider->direction == SliderDirection::RightToLeft ? -towardRight : towardRight);
  // True even when the slider is at its limit, so the key does not move the focus away.
  return true;
}

void UiFocus::Confirm() {
  const int at = FocusIndex(true);
  if (at < 0) return;
  const Candidate target = candidates_[static_cast<size_t>(at)];
  if (!dynamic_cast<Button*>(target.widget)) return;  // a press on a slider would set it to its middle
  const Vec2 pixel = runtime_.screen().ToScreen(target.centre);
  auto& ui = runtime_.system<UiSystem>();
  ui.PointerDown(pixel);
  ui.PointerUp(pixel);
}

void UiFocus::Back() {
  const std::vector<Candidate>& candidates = Candidates();
  // The whole list is searched for back names first, so a back button wins over a "Pause" that
  // reads earlier.
  for (bool (*named)(const std::string&) : {IsBackName, IsPauseName}) {
    const auto back = std::find_if(candidates.begin(), candidates.end(), [named](const Candidate& c) {
      return dynamic_cast<Button*>(c.widget) && named(c.widget->object().name());
    });
    if (back == candidates.end()) continue;
    // Confirm() presses whatever is focused, so the focus must be set first. It also rebuilds the
    // list, which leaves `back` unusable.
    focused_ = back->widget;
    Confirm();
    return;
  }
}

void UiFocus::OnAfterRoutines() {
  FocusFirstShown();
  const Input& input = runtime_.system<Input>();
  if (input.GetKeyDown(Key::Up)) Move({0.f, 1.f});
  if (input.GetKeyDown(Key::Down)) Move({0.f, -1.f});
  if (input.GetKeyDown(Key::Left) && !StepFocusedSlider(-1.f)) Move({-1.f, 0.f});
  if (input.GetKeyDown(Key::Right) && !StepFocusedSlider(1.f)) Move({1.f, 0.f});
  if (input.GetKeyDown(Key::Tab)) Step(input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift));
  if (input.GetKeyDown(Key::Return)) Confirm();
  if (input.GetKeyDown(Key::Escape)) Back();
}

}  // namespace engine
