/*
 * Routes each input event to the system that handles its kind, then passes it to the listeners.
 * Feed has two paths: normally Apply carries the event out, while during playback NoteExitPress
 * only checks whether it asks to leave. A replay's own events enter through FeedRecorded, which
 * goes straight to Apply and so skips both the playback check and the listeners.
 */
#include "platform/input_feed.h"

#include "platform/ads.h"
#include "platform/engine/input/input.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/touch_input.h"
#include "platform/ui_focus.h"

namespace engine {
namespace {

// A null pointer and a selectable of another type both come out of the cast as null, so callers
// need only one check.
Slider* AsUsableSlider(Selectable* s) {
  auto* slider = dynamic_cast<Slider*>(s);
  return slider && slider->interactable && slider->isActiveAndEnabled() ? slider : nullptr;
}

}  // namespace

bool InputFeed::Feed(const InputEvent& e) {
  bool hit = false;
  if (playback.active)
    NoteExitPress(e);
  else
    hit = Apply(e);
  // Listeners must not add or remove listeners from inside this call, since that would invalidate
  // the iteration.
  for (const auto& entry : listeners_) entry.second(e);
  return hit;
}

// Ids only count up and are not reused after a removal, so a stale id cannot remove a later
// listener.
int InputFeed::AddListener(Listener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void InputFeed::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void InputFeed::NoteExitPress(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  if (e.kind == Kind::KeyPress && static_cast<Key>(e.id) == Key::Escape) playback.exitRequested = true;
  if (e.kind != Kind::UiDown || !playback.exitArea || !playback.exitArea->activeInHierarchy()) return;
  // The layout is refreshed before the rectangle is read, and the press is converted from screen
  // pixels to canvas units to match it.
  runtime_.system<UiSystem>().Layout();
  if (RectTransform::Of(*playback.exitArea).worldRect().Contains(runtime_.screen().ToCanvas(e.point)))
    playback.exitRequested = true;
}

// Only UiDown can make the result true; the other kinds leave it false.
bool InputFeed::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  bool hit = false;
  switch (e.kind) {
    case Kind::UiDown: hit = runtime_.system<UiSystem>().PointerDown(e.point, e.id); break;
    case Kind::UiMove: runtime_.system<UiSystem>().PointerMove(e.point, e.id); break;
    case Kind::UiUp: runtime_.system<UiSystem>().PointerUp(e.point, e.id); break;
    case Kind::AxisSet: runtime_.system<TouchInput>().SetAxis(e.name, e.value); break;
    case Kind::AxisAdd: runtime_.system<TouchInput>().AddAxis(e.name, e.value); break;
    case Kind::ButtonPress: runtime_.system<TouchInput>().Press(e.name); break;
    case Kind::ButtonRelease: runtime_.system<TouchInput>().Release(e.name); break;
    case Kind::KeyPress: runtime_.system<Input>().PressKey(static_cast<Key>(e.id)); break;
    case Kind::KeyRelease: runtime_.system<Input>().ReleaseKey(static_cast<Key>(e.id)); break;
    case Kind::PointerPress: runtime_.system<Input>().PressPointer(static_cast<PointerButton>(e.id)); break;
    case Kind::PointerRelease: runtime_.system<Input>().ReleasePointer(static_cast<PointerButton>(e.id)); break;
    case Kind::PointerMove: runtime_.system<Input>().MovePointer(e.point); break;
    case Kind::Wheel: Wheel(e.value, e.point); break;
    case Kind::CloseAdCard:
      // The ad service is looked up without being required; where there is none, the event does
      // nothing.
      if (auto* ads = runtime_.findSystem<LocalAdService>()) ads->CloseCard();
      break;
    case Kind::ScreenSize:
      runtime_.screen().width = static_cast<int>(e.point.x);
      runtime_.screen().height = static_cast<int>(e.point.y);
      break;
  }
  return hit;
}

// The wheel moves the slider under the pointer, else the slider marked as the
// wheel target, by a step per notch.
void InputFeed::Wheel(float notches, const Vec2& pixel) {
  if (notches == 0.f) return;
  auto& ui = runtime_.system<UiSystem>();
  Slider* slider = AsUsableSlider(ui.SelectableAt(pixel));
  if (!slider) {
    const auto list = ui.drawList();
    // Walked from the end, so among several usable wheel targets the one latest in the draw list
    // wins.
    for (auto e = list.rbegin(); e != list.rend() && !slider; ++e)
      if (Slider* s = AsUsableSlider(e->widget.get()); s && s->wheelTarget) slider = s;
  }
  if (slider) StepSlider(*slider, notches);
}

}  // namespace engine
