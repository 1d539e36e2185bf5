/*
 * Each button step becomes a clamped change of the row's local x, and a late-frame check derives
 * both arrows from wherever the row then stands. No scroll position is stored, so code that moves
 * the row directly need not tell this class.
 */
#include "ui/row_scroller.h"

#include <algorithm>

void RowScroller::OnCreate() {
  RegisterOperation("ShowEarlier", &RowScroller::ShowEarlier);
  RegisterOperation("ShowLater", &RowScroller::ShowLater);
}

float RowScroller::rowX() const { return row ? row->transform().localPosition().x : 0.f; }

void RowScroller::ShowEarlier() { MoveBy(spacing * static_cast<float>(visibleItems - 2)); }
void RowScroller::ShowLater() { MoveBy(-spacing * static_cast<float>(visibleItems - 2)); }

void RowScroller::MoveBy(float dx) {
  if (!row) return;
  const float lastAtOrigin = -spacing * static_cast<float>(std::max(0, itemCount - 1));
  engine::Transform& t = row->transform();
  t.SetLocalPosition({std::clamp(rowX() + dx, lastAtOrigin, 0.f), t.localPosition().y, t.localPosition().z});
}

void RowScroller::OnLateFrame() {
  // How far from the origin an item is still in view.
  const float reach = spacing * static_cast<float>(visibleItems - 1) / 2.f;
  // With 10 items at the defaults, reach is 750: at x = 0 the last item lies at 2250, so only the
  // later arrow shows.
  const float x = rowX();
  const float lastX = x + spacing * static_cast<float>(std::max(0, itemCount - 1));
  if (earlierArrow && earlierArrow->activeSelf() != (x < -reach)) earlierArrow->SetActive(x < -reach);
  if (laterArrow && laterArrow->activeSelf() != (lastX > reach)) laterArrow->SetActive(lastX > reach);
}
