// RowScroller: pages a horizontal row of evenly spaced items through a window
// of `visibleItems` places centred on the row's origin. The row is kept so the
// window is full where it can be: with more items than places it runs from the
// first item in the leftmost place to the last item in the rightmost; with
// fewer, the whole row sits centred. "ShowEarlier" and "ShowLater" move the
// row by that many items less two (the edge items stay in view); each arrow
// shows only while items lie beyond the window on its side, and items beyond
// the window are hidden, so the row never runs past its arrows.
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
  // The row's x that shows item `index` as near the window's middle as a full window allows.
  float RowXShowing(int index) const;

 protected:
  void OnCreate() override;
  // The row is also placed by others (the screen scrolls it on entry).
  void OnLateFrame() override;

 private:
  void MoveBy(float dx);
  float rowX() const;
  // The row's x kept in the range where the window stays full (or the row centred).
  float Clamped(float x) const;
};
