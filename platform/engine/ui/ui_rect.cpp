/*
 * Turns anchors, pivots and sizes into rectangles on the reference canvas. Layout flows downwards:
 * a canvas supplies the root frame, and a RectTransform places itself in its parent's frame and
 * yields the frame its children use. Place begins with Sync, which reconciles the Transform's
 * local position with the anchored one, so even asking for a rectangle can write to Transforms.
 */
#include "platform/engine/ui/ui_rect.h"

#include <cmath>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

// A negative scale swaps the corners, so min and max are taken again: local -50..30 at scale -1
// and origin 0 gives -30..50.
Rect RectFrame::worldRect() const {
  const Vec2 a = origin + scale * local.min;
  const Vec2 b = origin + scale * local.max;
  return {glm::min(a, b), glm::max(a, b)};
}

RectFrame CanvasFrame(const Screen& screen) {
  const Vec2 centre{kCanvasWidth * 0.5f, kCanvasHeight * 0.5f};
  const Rect area = screen.fullArea();
  // Local units count from the canvas centre: a left edge at 0 becomes -960, and worldRect adds
  // the 960 back.
  return {centre, Vec2(1.f), {area.min - centre, area.max - centre}, 0.f};
}

// Canvas ---------------------------------------------------------------------

void Canvas::OnCreate() {
  transform().SetLocalPosition({kCanvasWidth * 0.5f, kCanvasHeight * 0.5f, 0.f});
  transform().SetLocalRotation(IdentityRotation());
  transform().SetLocalScale(Vec3(1.f));
}

void Canvas::OnActivate() { runtime().system<UiSystem>().Join(*this); }

void Canvas::OnDeactivate() {
  if (auto* ui = runtime().findSystem<UiSystem>()) ui->Leave(*this);
}

// RectTransform --------------------------------------------------------------

void RectTransform::OnActivate() { runtime().system<UiSystem>().Join(*this); }

void RectTransform::OnDeactivate() {
  if (auto* ui = runtime().findSystem<UiSystem>()) ui->Leave(*this);
}

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* r = object.GetComponent<RectTransform>()) return *r;
  return *object.AddComponent<RectTransform>();
}

Vec2 RectTransform::AnchorReference(const Rect& parentLocal) const {
  const Vec2 low = parentLocal.min + anchorMin * parentLocal.size();
  const Vec2 high = parentLocal.min + anchorMax * parentLocal.size();
  // With a parent spanning -960..960, anchors 0 and 1 and pivot 0.25, this is -960 + 1920 * 0.25 =
  // -480.
  return low + (high - low) * pivot;
}

void RectTransform::Sync(const Rect& parentLocal) {
  const Vec2 reference = AnchorReference(parentLocal);
  const Vec3 local = transform().localPosition();
  const Vec2 current{local.x, local.y};
  // Until the first placement the anchored position wins over whatever the Transform holds;
  // afterwards a difference from placedLocal_ means an outside move. A resized parent alone leaves
  // the two equal, so the Transform is rewritten below.
  if (placed_ && current != placedLocal_) {
    // Someone moved the Transform: its place becomes the anchored position, unchanged.
    anchoredPosition_ = current - reference;
    placedLocal_ = current;
    return;
  }
  const Vec2 wanted = reference + anchoredPosition_;
  if (wanted != current) transform().SetLocalPosition({wanted.x, wanted.y, local.z});
  placedLocal_ = wanted;
  placed_ = true;
}

RectFrame RectTransform::ParentFrame() {
  for (SceneObject* o = object().parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return CanvasFrame(runtime().screen());
    if (auto* r = o->GetComponent<RectTransform>()) return r->Place(r->ParentFrame());
  }
  return CanvasFrame(runtime().screen());
}

RectFrame RectTransform::Place(const RectFrame& parent) {
  // Must come first: it may rewrite the local position that the origin is computed from.
  Sync(parent.local);
  const Vec2 size = (anchorMax - anchorMin) * parent.local.size() + sizeDelta;
  const Transform& t = transform();
  RectFrame frame;
  frame.local = {-pivot * size, (Vec2(1.f) - pivot) * size};
  frame.origin = parent.origin + parent.scale * Vec2(t.localPosition().x, t.localPosition().y);
  frame.scale = parent.scale * Vec2(t.localScale().x, t.localScale().y);
  frame.angle = parent.angle;
  // fabs, because a quaternion and its negative are the same rotation; turns under about half a
  // degree add no angle.
  if (std::fabs(t.localRotation().w) < 0.99999f) frame.angle += WrapAngle(t.localEulerAngles().z);
  return frame;
}

Vec2 RectTransform::anchoredPosition() {
  Sync(ParentFrame().local);
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vec2& position) {
  anchoredPosition_ = position;
  const Vec3 local = transform().localPosition();
  // Taking the Transform's present place as already known keeps Sync from adopting an earlier move
  // over the new position.
  placedLocal_ = {local.x, local.y};
  placed_ = true;
  Sync(ParentFrame().local);
}

void RectTransform::Stretch() {
  SetAnchors(Vec2(0.f), Vec2(1.f));
  sizeDelta = Vec2(0.f);
  SetAnchoredPosition(Vec2(0.f));
}

Vec2 RectTransform::size() { return (anchorMax - anchorMin) * ParentFrame().local.size() + sizeDelta; }

// With anchors 0..1, a parent 1920 wide and a wanted width of 1800, sizeDelta becomes -120.
void RectTransform::SetSize(const Vec2& size) { sizeDelta = size - (anchorMax - anchorMin) * ParentFrame().local.size(); }

Rect RectTransform::worldRect() {
  if (GetComponent<Canvas>()) return CanvasFrame(runtime().screen()).worldRect();
  return Place(ParentFrame()).worldRect();
}

}  // namespace engine
