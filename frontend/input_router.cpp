/*
 * Turns window input into calls on engine::InputFeed, with positions converted through view_.
 * PointerDown decides what a press is for, and held_ keeps that role until PointerUp, so a drag
 * stays with its widget or look even after leaving the place it began. Pointers share one primary
 * button: the first one down presses it and the last one up releases it.
 */
#include "frontend/input_router.h"

#include "frontend/ad_placeholders.h"
#include "platform/ads.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/base/log.h"
#include "platform/input_feed.h"
#include "platform/touch_input.h"

namespace frontend {
namespace {

// Null both when the runtime has no local ad service and when the service has no card up.
const engine::AdCard* ShownCard(engine::Runtime& runtime) {
  const auto* ads = runtime.findSystem<engine::LocalAdService>();
  return ads && ads->card() ? &*ads->card() : nullptr;
}

bool CardShown(engine::Runtime& runtime) { return ShownCard(runtime) != nullptr; }
}  // namespace

// The pointer event takes pixels from the bottom, while the UI calls take them from the top: at a
// drawable height of 720, pixel y 100 is fed as 620.
void InputRouter::FeedPointer(const engine::Vec2& windowPoint) {
  const engine::Vec2 pixel = view_.ToScreenPixel(windowPoint);
  runtime_.system<engine::InputFeed>().Feed(
      {engine::InputEvent::Kind::PointerMove, {pixel.x, view_.drawableSize.y - pixel.y}, 0.f, 0, {}});
}

void InputRouter::PointerDown(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  auto& feed = runtime_.system<engine::InputFeed>();
  // Tested before this pointer joins held_, so a second finger does not press the button again.
  if (held_.empty()) OtherButton(engine::PointerButton::Primary, true);
  const engine::Vec2 canvas = view_.ToCanvas(windowPoint);
  if (const engine::AdCard* card = ShownCard(runtime_)) {
    if (card->takesPresses() && kAdCardCloseButton.Contains(canvas))
      feed.Feed({engine::InputEvent::Kind::CloseAdCard, {}, 0.f, 0, {}});
    // Even the press that closes the card keeps this role, so its later moves and release reach
    // neither a widget nor the look axes.
    held_[pointer] = {Role::Card, canvas};
    return;
  }
  const bool onUi = feed.UiDown(view_.ToScreenPixel(windowPoint), pointer);
  held_[pointer] = {onUi ? Role::Widget : Role::Look, canvas};
}

void InputRouter::PointerMove(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  auto it = held_.find(pointer);
  // A move with nothing held, such as a hovering mouse, updates the position and stops here.
  if (it == held_.end()) return;
  const engine::Vec2 canvas = view_.ToCanvas(windowPoint);
  switch (it->second.role) {
    case Role::Widget:
      runtime_.system<engine::InputFeed>().UiMove(view_.ToScreenPixel(windowPoint), pointer);
      break;
    case Role::Look: {
      // Guards the division by the height below.
      if (view_.drawableSize.y <= 0.f) break;
      const engine::Vec2 pixels = (canvas - it->second.lastCanvas) * view_.screen().canvasScale();
      // Scales by the share of the screen crossed: 360 pixels of 720 turn as far as 720 of 1440.
      // Canvas y points up, so an upward drag is positive without a flip.
      const engine::Vec2 moved = pixels * (engine::kLookPerScreenHeight / view_.drawableSize.y);
      auto& feed = runtime_.system<engine::InputFeed>();
      feed.AddAxis(engine::input_names::kMouseX, moved.x);
      feed.AddAxis(engine::input_names::kMouseY, moved.y);
      break;
    }
    case Role::Card:
      break;
  }
  // Each move measures from the one before, so the axes receive only the new motion.
  it->second.lastCanvas = canvas;
}

void InputRouter::PointerUp(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  // Copied out because erasing the entry invalidates the iterator. The erase comes before the
  // empty test so that the last pointer up releases the button.
  const Role role = it->second.role;
  held_.erase(it);
  if (held_.empty()) OtherButton(engine::PointerButton::Primary, false);
  if (role != Role::Widget) return;
  // A card that came up while the press was held hides the widget: the press lets go without a click.
  const engine::Vec2 pixel = CardShown(runtime_) ? engine::Vec2{-1.f, -1.f} : view_.ToScreenPixel(windowPoint);
  runtime_.system<engine::InputFeed>().UiUp(pixel, pointer);
}

void InputRouter::OtherButton(engine::PointerButton button, bool down) {
  using Kind = engine::InputEvent::Kind;
  runtime_.system<engine::InputFeed>().Feed({down ? Kind::PointerPress : Kind::PointerRelease, {}, 0.f, static_cast<int>(button), {}});
}

void InputRouter::Wheel(float notches, const engine::Vec2& windowPoint) {
  if (notches == 0.f || CardShown(runtime_)) return;
  runtime_.system<engine::InputFeed>().Feed({engine::InputEvent::Kind::Wheel, view_.ToScreenPixel(windowPoint), notches, 0, {}});
}

// The raw key is fed whatever it is bound to. Bindings are read afresh each time, so a rebound key
// works from its next press, and a key bound to two actions does both.
void InputRouter::KeyDown(engine::Key key) {
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.Feed({engine::InputEvent::Kind::KeyPress, {}, 0.f, static_cast<int>(key), {}});
  const engine::KeyBindings keys = Bindings();
  if (key == keys.fire) feed.Press(engine::input_names::kFire1);
  if (key == keys.zoomIn) ZoomStep(kZoomStepNotches);
  if (key == keys.zoomOut) ZoomStep(-kZoomStepNotches);
}

void InputRouter::KeyUp(engine::Key key) {
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.Feed({engine::InputEvent::Kind::KeyRelease, {}, 0.f, static_cast<int>(key), {}});
  if (key == Bindings().fire) feed.Release(engine::input_names::kFire1);
}


engine::KeyBindings InputRouter::Bindings() {
  std::string problem;
  const engine::KeyBindings keys = engine::KeyBindings::Read(runtime_.preferences(), &problem);
  // The same problem is not logged again while it lasts. A read without one clears the memory, so
  // a problem that returns is reported anew.
  if (!problem.empty() && problem != lastBindingProblem_) engine::Log::Warning(problem);
  lastBindingProblem_ = problem;
  return keys;
}

void InputRouter::Look(const engine::Vec2& amount) {
  // A stick at rest adds nothing to the feed.
  if (amount == engine::Vec2{0.f} || CardShown(runtime_)) return;
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.AddAxis(engine::input_names::kMouseX, amount.x);
  feed.AddAxis(engine::input_names::kMouseY, amount.y);
}

void InputRouter::ZoomStep(float notches) {
  if (CardShown(runtime_)) return;
  // A point off the screen, where no slider lies, so the wheel target takes the step.
  runtime_.system<engine::InputFeed>().Feed({engine::InputEvent::Kind::Wheel, {-1.f, -1.f}, notches, 0, {}});
}

// Has no card check, so a trigger let go while a card is up still releases the button.
void InputRouter::Fire(bool down) {
  auto& feed = runtime_.system<engine::InputFeed>();
  if (down)
    feed.Press(engine::input_names::kFire1);
  else
    feed.Release(engine::input_names::kFire1);
}

}  // namespace frontend
