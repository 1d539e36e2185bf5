#include "frontend/input_router.h"

#include <algorithm>
#include <cmath>

#include "frontend/ad_placeholders.h"
#include "platform/ads.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/touch_input.h"

namespace frontend {
namespace {

bool CardShown(engine::Runtime& runtime) {
  const auto* ads = runtime.findSystem<engine::LocalAdService>();
  return ads && ads->card().has_value();
}

engine::Slider* AsUsableSlider(engine::Selectable* s) {
  auto* slider = dynamic_cast<engine::Slider*>(s);
  return slider && slider->interactable && slider->isActiveAndEnabled() ? slider : nullptr;
}
}  // namespace

void InputRouter::FeedPointer(const engine::Vec2& windowPoint) {
  const engine::Vec2 pixel = view_.ToScreenPixel(windowPoint);
  runtime_.system<engine::Input>().MovePointer({pixel.x, view_.drawableSize.y - pixel.y});
}

void InputRouter::PointerDown(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  if (held_.empty()) runtime_.system<engine::Input>().PressPointer(engine::PointerButton::Primary);
  const engine::Vec2 canvas = view_.ToCanvas(windowPoint);
  if (CardShown(runtime_)) {
    if (kAdCardCloseButton.Contains(canvas)) runtime_.findSystem<engine::LocalAdService>()->CloseCard();
    held_[pointer] = {Role::Card, canvas};
    return;
  }
  const bool onUi = runtime_.system<engine::UiSystem>().PointerDown(view_.ToScreenPixel(windowPoint), pointer);
  held_[pointer] = {onUi ? Role::Widget : Role::Look, canvas};
}

void InputRouter::PointerMove(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  const engine::Vec2 canvas = view_.ToCanvas(windowPoint);
  switch (it->second.role) {
    case Role::Widget:
      runtime_.system<engine::UiSystem>().PointerMove(view_.ToScreenPixel(windowPoint), pointer);
      break;
    case Role::Look: {
      const engine::Vec2 moved = (canvas - it->second.lastCanvas) * kLookPerCanvasUnit;
      auto& touch = runtime_.system<engine::TouchInput>();
      touch.AddAxis(engine::input_names::kMouseX, moved.x);
      touch.AddAxis(engine::input_names::kMouseY, moved.y);
      break;
    }
    case Role::Card:
      break;
  }
  it->second.lastCanvas = canvas;
}

void InputRouter::PointerUp(const engine::Vec2& windowPoint, int pointer) {
  FeedPointer(windowPoint);
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  const Role role = it->second.role;
  held_.erase(it);
  if (held_.empty()) runtime_.system<engine::Input>().ReleasePointer(engine::PointerButton::Primary);
  if (role == Role::Widget) runtime_.system<engine::UiSystem>().PointerUp(view_.ToScreenPixel(windowPoint), pointer);
}

void InputRouter::OtherButton(engine::PointerButton button, bool down) {
  auto& input = runtime_.system<engine::Input>();
  if (down)
    input.PressPointer(button);
  else
    input.ReleasePointer(button);
}

void InputRouter::Wheel(float notches, const engine::Vec2& windowPoint) {
  if (notches == 0.f || CardShown(runtime_)) return;
  auto& ui = runtime_.system<engine::UiSystem>();
  engine::Slider* slider = AsUsableSlider(ui.SelectableAt(view_.ToScreenPixel(windowPoint)));
  if (!slider) {
    const auto list = ui.drawList();
    for (auto e = list.rbegin(); e != list.rend() && !slider; ++e)
      if (engine::Slider* s = AsUsableSlider(e->widget.get()); s && s->wheelTarget) slider = s;
  }
  if (!slider) return;
  float step = (slider->maxValue() - slider->minValue()) / 20.f * notches;
  if (slider->wholeNumbers()) step = std::copysign(std::max(1.f, std::round(std::abs(step))), notches);
  slider->SetValue(slider->value() + step);
}

void InputRouter::KeyDown(engine::Key key) {
  runtime_.system<engine::Input>().PressKey(key);
  if (key == engine::Key::F) runtime_.system<engine::TouchInput>().Press(engine::input_names::kFire1);
}

void InputRouter::KeyUp(engine::Key key) {
  runtime_.system<engine::Input>().ReleaseKey(key);
  if (key == engine::Key::F) runtime_.system<engine::TouchInput>().Release(engine::input_names::kFire1);
}

}  // namespace frontend
