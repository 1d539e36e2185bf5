/*
 * Widgets sign up with the UI system while active and turn its pointer calls into values and
 * events. A slider's presses, drags and setters all end in Set, which constrains, compares, stores
 * and then notifies. Buttons and toggles act on the click call instead.
 */
#include "platform/engine/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {
namespace {
template <class T>
void Join(T& part) {
  part.runtime().template system<UiSystem>().Join(part);
}
template <class T>
void Leave(T& part) {
  if (auto* ui = part.runtime().template findSystem<UiSystem>()) ui->Leave(part);
}
}  // namespace

void Label::OnActivate() { Join(*this); }
void Label::OnDeactivate() { Leave(*this); }
void Image::OnActivate() { Join(*this); }
void Image::OnDeactivate() { Leave(*this); }
void Selectable::OnActivate() { Join(*this); }
void Selectable::OnDeactivate() {
  // With the flag cleared, a held widget that is switched off and on again before the release gets
  // no OnPointerUp and no click.
  pressed_ = false;
  Leave(*this);
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Button::Click() {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

// Slider ---------------------------------------------------------------------

float Slider::Constrain(float v) const {
  // The ends are sorted first because std::clamp needs low <= high: SetRange(10, 0) still clamps
  // to 0..10.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Constrain(v);
  // An equal value ends here, so a handler that sets the same value again does not loop.
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float minValue, float maxValue) {
  min_ = minValue;
  max_ = maxValue;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const { return InverseLerp(min_, max_, value_); }

void Slider::SetNormalizedValue(float t) {
  t = Clamp01(t);
  // The top end is returned as max_ itself, since the float sum could miss it slightly.
  SetValue(t >= 1.f ? max_ : min_ + (max_ - min_) * t);
}

void Slider::SetFromPoint(const Vec2& point) {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const Rect area = rect->worldRect();
  const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  float t = horizontal ? InverseLerp(area.min.x, area.max.x, point.x) : InverseLerp(area.min.y, area.max.y, point.y);
  // With x from 100 to 300, a press at 150 gives 0.25, or 0.75 for RightToLeft.
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const Vec2& point) { SetFromPoint(point); }

void Slider::OnPointerDrag(const Vec2& point) { SetFromPoint(point); }

// Toggle ---------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
  if (on == on_) return;
  on_ = on;
  onValueChanged.Invoke(on_);
}

void Toggle::OnPointerClick() { SetIsOn(!on_); }

}  // namespace engine
