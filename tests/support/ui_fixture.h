// A headless test with a canvas and helpers that build rectangles and widgets.
#pragma once

#include <string>

#include "platform/engine/ui/ui.h"
#include "tests/support/headless_fixture.h"

class UiTest : public HeadlessTest {
 protected:
  engine::SceneObject* NewCanvas(int sortOrder = 0) {
    engine::SceneObject* o = runtime().CreateObject("canvas");
    o->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // A rectangle of `size` whose centre sits `position` from the parent's centre.
  engine::SceneObject* NewRect(engine::SceneObject* parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size) {
    engine::SceneObject* o = runtime().CreateObject(name, parent);
    auto& rect = engine::RectTransform::Of(*o);
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return o;
  }
  template <class W>
  W* NewWidget(engine::SceneObject* parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
    engine::SceneObject* o = NewRect(parent, name, position, size);
    o->AddComponent<engine::Image>();
    return o->AddComponent<W>();
  }
  engine::UiSystem& ui() { return runtime().system<engine::UiSystem>(); }
  // Screen pixel of a canvas point.
  engine::Vec2 Pixel(engine::Vec2 canvasPoint) { return runtime().screen().ToScreen(canvasPoint); }
  void ClickAt(engine::Vec2 canvasPoint) {
    ui().PointerDown(Pixel(canvasPoint));
    ui().PointerUp(Pixel(canvasPoint));
  }
};
