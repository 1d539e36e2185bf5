/*
 * Steps a row of items sideways and decides, late in each frame, which items and arrows are
 * visible. The two paging operations meet in MoveBy, which passes the new x through Clamped before
 * storing it. OnLateFrame only reads the row's position, so it gives the right picture whoever
 * moved the row.
 */
#include "ui/row_scroller.h"

#include <algorithm>
#include <cmath>

namespace {
// Places either side of the window's middle.
float HalfWindow(int visibleItems) { return static_cast<float>(std::max(0, visibleItems - 1)) / 2.f; }
}  // namespace

void RowScroller::OnCreate() {
  RegisterOperation("ShowEarlier", &RowScroller::ShowEarlier);
  RegisterOperation("ShowLater", &RowScroller::ShowLater);
}

float RowScroller::rowX() const { return row ? row->transform().localPosition().x : 0.f; }

// With 10 items, 7 places and a spacing of 250, x is held in -1500..-750. Having more items than
// places keeps the lower bound from exceeding the upper one, which std::clamp requires.
float RowScroller::Clamped(float x) const {
  const float last = static_cast<float>(std::max(0, itemCount - 1));
  if (itemCount <= visibleItems) return -spacing * last / 2.f;
  const float half = HalfWindow(visibleItems);
  return std::clamp(x, -spacing * (last - half), -spacing * half);
}

float RowScroller::RowXShowing(int index) const { return Clamped(-spacing * static_cast<float>(index)); }

void RowScroller::ShowEarlier() { MoveBy(spacing * static_cast<float>(visibleItems - 2)); }
void RowScroller::ShowLater() { MoveBy(-spacing * static_cast<float>(visibleItems - 2)); }

void RowScroller::MoveBy(float dx) {
  if (!row) return;
  engine::Transform& t = row->transform();
  t.SetLocalPosition({Clamped(rowX() + dx), t.localPosition().y, t.localPosition().z});
}

void RowScroller::OnLateFrame() {
  // How far from the origin an item is still in the window.
  const float reach = spacing * HalfWindow(visibleItems) + spacing * 0.25f;
  const float x = rowX();
  const float lastX = x + spacing * static_cast<float>(std::max(0, itemCount - 1));
  if (earlierArrow && earlierArrow->activeSelf() != (x < -reach)) earlierArrow->SetActive(x < -reach);
  if (laterArrow && laterArrow->activeSelf() != (lastX > reach)) laterArrow->SetActive(lastX > reach);
  if (!row) return;
  float itemX = x;
  // Positions are counted from child order, not read from the children, so the children must stay
  // in item order. By default reach is 812.5: an item at 750 shows, one at 1000 does not.
  for (const auto& item : row->children()) {
    const bool inWindow = std::abs(itemX) <= reach;
    if (item->activeSelf() != inWindow) item->SetActive(inWindow);
    itemX += spacing;
  }
}
