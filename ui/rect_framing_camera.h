// RectFramingCamera: keeps what stands around its object's parent's origin
// (within `halfExtent` across and up) inside a UI rectangle on screen,
// whatever the window's shape. Every late frame it moves its camera (looking
// along the parent's +Z, its rotation left as it is) so that the origin shows
// at the rectangle's centre and the extent fits within `fill` of the
// rectangle's width and height. The store's gun
// stays on its stand this way while the canvas, which keeps its 16:9 shape,
// and the camera's picture, which fills the window, differ in shape.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_rect.h"

class RectFramingCamera : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rect;
  engine::Vec2 halfExtent{1.f};  // metres
  float fill = 0.85f;

 protected:
  void OnLateFrame() override;
};
