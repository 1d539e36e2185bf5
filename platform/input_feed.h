// The one door for input from outside the simulation: the window's events and
// the autopilot's presses are fed here as plain values, applied at once to the
// input layers (UI pointer routing, touch axes and buttons, keys, the pointer,
// the zoom wheel, the ad card's close button, the screen size) and handed to
// the listener, which a recording sets. Replaying the same events at the same
// points of the same frames gives the same run. Reached with
// runtime.system<InputFeed>().
#pragma once

#include <functional>
#include <string>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

struct InputEvent {
  enum class Kind {
    UiDown, UiMove, UiUp,              // point: screen pixels, id: pointer
    AxisSet, AxisAdd,                  // name, value
    ButtonPress, ButtonRelease,        // name
    KeyPress, KeyRelease,              // id: engine::Key
    PointerPress, PointerRelease,      // id: engine::PointerButton
    PointerMove,                       // point: screen pixels, origin bottom left
    Wheel,                             // point: screen pixels, value: notches away from the user
    CloseAdCard,
    ScreenSize,                        // point: width and height in pixels
  };
  Kind kind = Kind::UiDown;
  Vec2 point{0.f};
  float value = 0.f;
  int id = 0;
  std::string name;

  bool operator==(const InputEvent&) const = default;
};

class InputFeed : public System {
 public:
  explicit InputFeed(Runtime& runtime) : runtime_(runtime) {}

  // Applies `event` now; for UiDown, true when the press hit the UI.
  bool Feed(const InputEvent& event);

  // Shorthands for the common events.
  bool UiDown(const Vec2& pixel, int pointer = 0) { return Feed({InputEvent::Kind::UiDown, pixel, 0.f, pointer, {}}); }
  void UiMove(const Vec2& pixel, int pointer = 0) { Feed({InputEvent::Kind::UiMove, pixel, 0.f, pointer, {}}); }
  void UiUp(const Vec2& pixel, int pointer = 0) { Feed({InputEvent::Kind::UiUp, pixel, 0.f, pointer, {}}); }
  void Click(const Vec2& pixel) {
    UiDown(pixel);
    UiUp(pixel);
  }
  void SetAxis(const std::string& name, float value) { Feed({InputEvent::Kind::AxisSet, {}, value, 0, name}); }
  void AddAxis(const std::string& name, float delta) { Feed({InputEvent::Kind::AxisAdd, {}, delta, 0, name}); }
  void Press(const std::string& name) { Feed({InputEvent::Kind::ButtonPress, {}, 0.f, 0, name}); }
  void Release(const std::string& name) { Feed({InputEvent::Kind::ButtonRelease, {}, 0.f, 0, name}); }

  // Sees every event after it is applied; empty for none.
  std::function<void(const InputEvent&)> listener;

 private:
  void Wheel(float notches, const Vec2& pixel);

  Runtime& runtime_;
};

}  // namespace engine
