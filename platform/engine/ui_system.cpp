/*
 * Keeps the joined canvases and a record of UI parts per object, flattens the active canvases into
 * one back-to-front draw list, and routes pointers by searching that list from its end. Presses,
 * clicks and the hover queries run Layout first, so they test against current rectangles. A press
 * stores its widget in held_ under the pointer's number; moves and the release then go to that
 * widget wherever the pointer is.
 */
#include "platform/engine/ui_system.h"

#include <algorithm>

namespace engine {

// A second Join of the same canvas leaves canvases_ alone, since a duplicate entry would lay it
// out twice.
void UiSystem::Join(Canvas& canvas) {
  Join(canvas, &Parts::canvas);
  for (const Ref<Canvas>& c : canvases_)
    if (c.get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UiSystem::Leave(Canvas& canvas) {
  Leave(canvas, &Parts::canvas);
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas; });
}

const UiSystem::Parts* UiSystem::PartsOf(const SceneObject& object) const {
  auto it = parts_.find(&object);
  return it == parts_.end() ? nullptr : &it->second;
}

// Layout ---------------------------------------------------------------------

void UiSystem::Layout() {
  drawList_.clear();
  // Dead references go first, because the sort below dereferences every pointer.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> order;
  order.reserve(canvases_.size());
  for (const Ref<Canvas>& c : canvases_) order.push_back(c.get());
  // Stability keeps join order among equals: canvases A, B, C with orders 0, 5, 0 come out as A,
  // C, B, with B on top.
  std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  for (Canvas* canvas : order) LayoutCanvas(*canvas);
}

namespace {
UiElement ElementOf(const UiSystem::Parts* parts, const RectFrame& frame, int order) {
  UiElement e;
  e.area = frame.worldRect();
  e.pivot = frame.origin;
  e.scale = frame.scale;
  e.angle = frame.angle;
  e.canvasOrder = order;
  if (parts) {
    e.rect = parts->rect;
    e.image = parts->image;
    e.label = parts->label;
    e.selectable = parts->selectable;
  }
  return e;
}
}  // namespace

void UiSystem::LayoutCanvas(Canvas& canvas) {
  SceneObject& root = canvas.object();
  if (!root.activeInHierarchy()) return;
  const RectFrame frame = CanvasFrame();
  // The root goes in before its children, so they lie above it in the backwards hit search.
  drawList_.push_back(ElementOf(PartsOf(root), frame, canvas.sortOrder));
  drawList_.back().object = &root;
  LayoutChildren(root, frame, canvas.sortOrder);
}

// Depth-first, parent before children: siblings A (with child A1) and B give A, A1, B, so B covers
// both. An inactive child drops its whole subtree.
void UiSystem::LayoutChildren(SceneObject& object, const RectFrame& frame, int order) {
  for (const auto& owned : object.children()) {
    SceneObject& child = *owned;
    if (!child.activeInHierarchy()) continue;
    const Parts* parts = PartsOf(child);
    if (parts && parts->canvas) continue;  // laid out as a canvas of its own
    // An object without a rectangle adds no element, and its children are placed against the frame
    // of the nearest ancestor that has one.
    if (!parts || !parts->rect) {
      LayoutChildren(child, frame, order);
      continue;
    }
    const RectFrame own = parts->rect->Place(frame);
    drawList_.push_back(ElementOf(parts, own, order));
    drawList_.back().object = &child;
    LayoutChildren(child, own, order);
  }
}

// Pointer routing --------------------------------------------------------------

UiSystem::Hit UiSystem::HitAt(const Vec2& p) {
  if (!Screen::OnCanvas(p)) return {};
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    const UiElement& e = *it;
    const bool stops = (e.image && e.image->raycastTarget) || (e.label && e.label->raycastTarget) || e.selectable;
    if (!stops || !e.area.Contains(p)) continue;
    // The climb starts at the hit object itself, so a label inside a button yields the button.
    // Finding no selectable still counts as blocked.
    for (const SceneObject* o = e.object; o; o = o->parent())
      if (const Parts* parts = PartsOf(*o); parts && parts->selectable) return {true, parts->selectable};
    return {true, nullptr};
  }
  return {};
}

bool UiSystem::PointerDown(const Vec2& screenPixel, int pointer) {
  // A press without a release in between lets go of the old one, without a click.
  if (auto old = held_.find(pointer); old != held_.end()) {
    // The reference is copied and the entry erased before the callback, which may run code that
    // changes held_ and would invalidate the iterator.
    const Ref<Selectable> ref = old->second;
    held_.erase(old);
    if (ref && ref->isActiveAndEnabled() && ref->pressed_) {
      ref->pressed_ = false;
      ref->OnPointerUp(runtime_.screen().ToCanvas(screenPixel));
    }
  }
  Layout();
  const Vec2 p = runtime_.screen().ToCanvas(screenPixel);
  const Hit hit = HitAt(p);
  // A widget that is not interactable is not held, yet the press is still reported as blocked.
  if (hit.target && hit.target->interactable) {
    held_[pointer] = hit.target;
    hit.target->pressed_ = true;
    hit.target->OnPointerDown(p);
  }
  return hit.blocked;
}

void UiSystem::PointerMove(const Vec2& screenPixel, int pointer) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  Selectable* target = it->second.get();
  // A widget that is gone, disabled or no longer pressed loses its entry here, so later moves
  // return early.
  if (!target || !target->isActiveAndEnabled() || !target->pressed()) {
    held_.erase(it);
    return;
  }
  // Losing interactable only skips the drag; the entry stays, and drags resume if it is set again.
  if (target->interactable) target->OnPointerDrag(runtime_.screen().ToCanvas(screenPixel));
}

void UiSystem::PointerUp(const Vec2& screenPixel, int pointer) {
  auto it = held_.find(pointer);
  if (it == held_.end()) return;
  const Ref<Selectable> ref = it->second;
  held_.erase(it);
  Selectable* target = ref.get();
  // A widget deactivated while held has dropped the press: no release, no click.
  if (!target || !target->isActiveAndEnabled() || !target->pressed()) return;
  const Vec2 p = runtime_.screen().ToCanvas(screenPixel);
  target->pressed_ = false;
  target->OnPointerUp(p);
  // OnPointerUp may have destroyed or disabled the widget, so it is checked again through the
  // reference rather than the raw pointer.
  if (!ref || !ref->interactable || !ref->isActiveAndEnabled()) return;
  // The release handler may have moved things, so the list is rebuilt before deciding on a click.
  // A press on one button released over another gets OnPointerUp but no click.
  Layout();
  if (HitAt(p).target == ref.get()) ref->OnPointerClick();
}

bool UiSystem::IsOverUi(const Vec2& screenPixel) {
  Layout();
  return HitAt(runtime_.screen().ToCanvas(screenPixel)).blocked;
}

Selectable* UiSystem::SelectableAt(const Vec2& screenPixel) {
  Layout();
  Selectable* s = HitAt(runtime_.screen().ToCanvas(screenPixel)).target;
  return s && s->interactable ? s : nullptr;
}

Vec2 UiSystem::ScreenCenterOf(RectTransform& rect) const { return runtime_.screen().ToScreen(rect.worldRect().center()); }

}  // namespace engine
