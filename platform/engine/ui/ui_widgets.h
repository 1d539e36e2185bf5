// UI widgets: components on objects that carry a RectTransform (ui_rect.h).
// Label and Image are what the window draws; Button, Slider and Toggle are
// Selectables that take pointer presses routed by the UI system (ui_system.h)
// and raise their events on the main thread, inside the routing call.
//
// Pointer hits: an Image or Label with raycastTarget set, or any Selectable,
// stops the pointer over its rectangle. The hit goes to the nearest enabled
// Selectable on that object or its ancestors; a Selectable that is not
// interactable takes nothing, and the pointer does not pass through to what
// lies below.
#pragma once

#include <string>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Component {
 public:
  std::string text;
  // While a text is typed out: the whole text. When `text` begins it, `text`
  // is drawn where its characters stand in the whole text's layout, so a word
  // being typed at a line's end does not jump to the next line.
  std::string typedInto;
  Color color{0.f, 0.f, 0.f, 1.f};
  float fontSize = 36.f;  // canvas units
  TextAlignment alignment = TextAlignment::Center;
  bool raycastTarget = true;

  void OnActivate() override;
  void OnDeactivate() override;
};

enum class ImageType { Simple, Filled };
// How a Filled image shows its fill amount. Origins: Horizontal 0 left, 1 right;
// Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  std::string sprite;  // a sprite's name; empty draws a plain rectangle in `color`
  Color color;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool raycastTarget = true;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  float fillAmount_ = 1.f;
};

// A widget that takes the pointer. Pointer points are in canvas units.
class Selectable : public Component {
 public:
  bool interactable = true;
  // The keyboard focus lands on the first such widget of a screen or panel
  // that opens (platform/ui_focus.h); the controls shown all through play opt
  // out, so play shows no focus frame until a key asks for one.
  bool focusWhenShown = true;
  // Held down by a pointer (for drawing the pressed look).
  bool pressed() const { return pressed_; }

  // Subclasses that override these call them too.
  void OnActivate() override;
  void OnDeactivate() override;

 protected:
  friend class UiSystem;
  // The UI system marks the widget pressed before OnPointerDown and released before OnPointerUp.
  virtual void OnPointerDown(const Vec2& /*point*/) {}
  virtual void OnPointerDrag(const Vec2& /*point*/) {}
  virtual void OnPointerUp(const Vec2& /*point*/) {}
  // A release over the same widget that took the press.
  virtual void OnPointerClick() {}

 private:
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  // Clicks as a pointer would (does nothing when not interactable).
  void Click();

 protected:
  void OnPointerClick() override { Click(); }
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue set by dragging along the rectangle:
// a press or drag at a point sets the value of that point along `direction`.
// onValueChanged is raised once for every change of the value, never for a set
// that leaves it as it was.
class Slider : public Selectable {
 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  // The mouse wheel moves this slider when the pointer is over no other slider (the zoom slider).
  bool wheelTarget = false;
  Event<float> onValueChanged;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Clamped to the range and rounded when wholeNumbers is set.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // Changing the range or rounding re-clamps the value (raising the event when it changes).
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);
  // 0..1 between the ends.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

 protected:
  void OnPointerDown(const Vec2& point) override;
  void OnPointerDrag(const Vec2& point) override;

 private:
  float Constrain(float v) const;
  void Set(float v, bool notify);
  void SetFromPoint(const Vec2& point);

  float value_ = 0.f;
  float min_ = 0.f;
  float max_ = 1.f;
  bool whole_ = false;
};

// An on/off switch flipped by a click; onValueChanged is raised once per change.
class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  bool isOn() const { return on_; }
  void SetIsOn(bool on);

 protected:
  void OnPointerClick() override;

 private:
  bool on_ = false;
};

}  // namespace engine
