// RowScroller: pages a horizontal row of evenly spaced items that is wider
// than the screen, `visibleItems` of which fit around the row's origin.
// "ShowEarlier" and "ShowLater" move the row by that many items less two (the
// edge items stay in view), kept between the first item and the last item at
// the origin; each arrow is shown only while items lie off the screen on its side.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/scene_object.h"

class RowScroller : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> row;
  engine::Ref<engine::SceneObject> earlierArrow;
  engine::Ref<engine::SceneObject> laterArrow;
  int itemCount = 0;
  float spacing = 250.f;
  int visibleItems = 7;

  void ShowEarlier();
  void ShowLater();

 protected:
  void OnCreate() override;
  // The row is also placed by others (the screen scrolls it on entry).
  void OnLateFrame() override;

 private:
  void MoveBy(float dx);
  float rowX() const;
};
