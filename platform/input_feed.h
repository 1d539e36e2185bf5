// The one door for input from outside the simulation: the window's events and
// the autopilot's presses are fed here as plain values, applied at once to the
// input layers (UI pointer routing, touch axes and buttons, keys, the pointer,
// the zoom wheel, the ad card's close button, the screen size) and handed to
// the listeners, which recordings add. Replaying the same events at the same
// points of the same frames gives the same run. While a replay steers the
// game from inside (`playback`), what Feed is given is the player's: the
// listeners hear it, but only its exit presses act. Reached with
// runtime.system<InputFeed>().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/objects/scene_object.h"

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

// One frame of a recording: its delta time, the events fed before it and
// those fed inside it.
struct RecordedFrame {
  float delta = 1.f / 60.f;
  std::vector<InputEvent> between;
  std::vector<InputEvent> inside;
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

  // Applies a replay's own event while `playback` is active; listeners do not hear it.
  bool FeedRecorded(const InputEvent& event) { return Apply(event); }

  // Listeners see every event Feed is given, after it is applied; the id removes one.
  using Listener = std::function<void(const InputEvent&)>;
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // While active, Feed applies nothing: a press of Escape, or a UI press inside
  // `exitArea` (a rectangle shown over the replay), sets exitRequested instead.
  struct Playback {
    bool active = false;
    Ref<SceneObject> exitArea;
    bool exitRequested = false;
  } playback;

 private:
  bool Apply(const InputEvent& event);
  void NoteExitPress(const InputEvent& event);
  void Wheel(float notches, const Vec2& pixel);

  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 0;

  Runtime& runtime_;
};

}  // namespace engine
