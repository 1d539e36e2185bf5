/*
 * Keeps a table of the active UI parts per object, flattens the canvases into a draw list and
 * finds pointer targets by searching that list from the top. Parts join and leave as they activate
 * and deactivate; Layout walks the object tree under each canvas and consults the table. Presses,
 * releases and queries lay out again before hit testing, while moves go straight to the widget
 * stored in held_ for that pointer. Widget events run in the middle of routing and can change the
 * UI, which dictates the order of steps there.
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>
#include <string_view>

namespace engine {

void UiSystem::Join(Canvas& canvas) {
  Join(canvas, &Parts::canvas);
  for (const Ref<Canvas>& c : canvases_)
    if (c.get() == &canvas) return;
  // Join order ranks canvases of equal sortOrder, so one that left and rejoins goes to the end and
  // draws above its equals.
  canvases_.emplace_back(&canvas);
}

void UiSystem::Leave(Canvas& canvas) {
  Leave(canvas, &Parts::canvas);
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c.get() == &canvas; });
}

const UiSystem::Parts* UiSystem::PartsOf(const SceneObject& object) const {
  auto it = parts_.find(&object);
  // The pointer survives growth of the table but dies when the object's last part leaves and the
  // entry is erased.
  return it == parts_.end() ? nullptr : &it->second;
}

// Layout ---------------------------------------------------------------------

void UiSystem::Layout() {
  drawCount_ = 0;
  // Dead handles go first, because the sort and LayoutCanvas dereference the pointers unchecked.
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  sortedCanvases_.clear();
  for (const Ref<Canvas>& c : canvases_) sortedCanvases_.push_back(c.get());
  // Stable, in place (a library stable sort takes a buffer each call), and quick for a handful of canvases.
  for (size_t i = 1; i < sortedCanvases_.size(); ++i)
    for (size_t j = i; j > 0 && sortedCanvases_[j]->sortOrder < sortedCanvases_[j - 1]->sortOrder; --j)
      std::swap(sortedCanvases_[j], sortedCanvases_[j - 1]);
  for (Canvas* canvas : sortedCanvases_) LayoutCanvas(*canvas);
}

namespace {
void CopyLook(UiImageLook& look, const Image* image) {
  look.shown = image != nullptr;
  // The other fields keep an earlier layout's values when nothing is shown, so readers must check
  // `shown` first.
  if (!image) return;
  look.sprite = image->sprite;
  look.color = image->color;
  look.type = image->type;
  look.fillMethod = image->fillMethod;
  look.fillOrigin = image->fillOrigin;
  look.fillClockwise = image->fillClockwise;
  look.fillAmount = image->fillAmount();
}

void CopyLook(UiLabelLook& look, const Label* label) {
  look.shown = label != nullptr;
  if (!label) return;
  look.text = label->text;
  // With typedInto "Hello", a text of "Hel" keeps it and "Hex" clears it.
  if (std::string_view(label->typedInto).starts_with(label->text))
    look.typedInto = label->typedInto;
  else
    look.typedInto.clear();
  look.color = label->color;
  look.fontSize = label->fontSize;
  look.alignment = label->alignment;
}

void CopyLook(UiSelectableLook& look, const Selectable* selectable) {
  look.shown = selectable != nullptr;
  if (!selectable) return;
  look.interactable = selectable->interactable;
  look.pressed = selectable->pressed();
  const auto* slider = dynamic_cast<const Slider*>(selectable);
  look.slider = slider != nullptr;
  if (!slider) return;
  look.direction = slider->direction;
  look.normalizedValue = slider->normalizedValue();
}
}  // namespace

void UiSystem::AddElement(SceneObject& object, const Parts* parts, const RectFrame& frame, int order, Selectable* target) {
  // Grows only when every stored element is in use; otherwise an old one is overwritten, so a
  // field added to UiElement must be set here too or it shows stale values.
  if (drawCount_ == elements_.size()) elements_.emplace_back();
  UiElement& e = elements_[drawCount_++];
  const Parts none;
  const Parts& p = parts ? *parts : none;
  e.object = &object;
  e.area = frame.worldRect();
  e.pivot = frame.origin;
  e.scale = frame.scale;
  e.angle = frame.angle;
  e.canvasOrder = order;
  CopyLook(e.image, p.image);
  CopyLook(e.label, p.label);
  CopyLook(e.selectable, p.selectable);
  e.widget = p.selectable;
  // A Selectable stops the pointer even when not interactable, so presses do not fall through to
  // what lies below.
  e.stopsPointer = (p.image && p.image->raycastTarget) || (p.label && p.label->raycastTarget) || p.selectable;
  e.pointerTarget = target;
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  SceneObject& root = canvas.object();
  if (!root.activeInHierarchy()) return;
  Selectable* target = nullptr;
  // The search goes on above the root, so a canvas nested under a button still sends its presses
  // to that button.
  for (const SceneObject* o = &root; o && !target; o = o->parent())
    if (const Parts* parts = PartsOf(*o)) target = parts->selectable;
  const RectFrame frame = CanvasFrame(runtime_.screen());
  AddElement(root, PartsOf(root), frame, canvas.sortOrder, target);
  LayoutChildren(root, frame, canvas.sortOrder, target);
}

void UiSystem::LayoutChildren(SceneObject& object, const RectFrame& frame, int order, Selectable* target) {
  for (const auto& owned : object.children()) {
    SceneObject& child = *owned;
    if (!child.activeInHierarchy()) continue;
    const Parts* parts = PartsOf(child);
    if (parts && parts->canvas) continue;  // laid out as a canvas of its own
    Selectable* own = parts && parts->selectable ? parts->selectable : target;
    if (!parts || !parts->rect) {
      // Without an active rect the object adds no element, though its Selectable still becomes the
      // target for those below.
      LayoutChildren(child, frame, order, own);
      continue;
    }
    const RectFrame placed = parts->rect->Place(frame);
    AddElement(child, parts, placed, order, own);
    LayoutChildren(child, placed, order, own);
  }
}

// Pointer routing --------------------------------------------------------------

UiSystem::Hit UiSystem::HitAt(const Vec2& p) {
  if (!runtime_.screen().Shows(p)) return {};
  const auto& list = drawList();
  // Backwards, since the last drawn is on top. A hit may have a null target: an image with no
  // Selectable on or above it blocks the press without any widget taking it.
  for (auto e = list.rbegin(); e != list.rend(); ++e)
    if (e->stopsPointer && e->area.Contains(p)) return {true, e->pointerTarget.get()};
  return {};
}

bool UiSystem::PointerDown(const Vec2& screenPixel, int pointer) {
  // A press without a release in between lets go of the old one, without a click.
  if (auto old = held_.find(pointer); old != held_.end()) {
    // Copied before the erase, which destroys the map's own handle.
    const Ref<Selectable> ref = old->second;
    held_.erase(old);
    if (ref && ref->isActiveAndEnabled() && ref->pressed_) {
      ref->pressed_ = false;
      ref->OnPointerUp(runtime_.screen().ToCanvas(screenPixel));
    }
  }
  // Laid out only after the release event above, which may have changed the UI.
  Layout();
  const Vec2 p = runtime_.screen().ToCanvas(screenPixel);
  const Hit hit = HitAt(p);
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
  if (!target || !target->isActiveAndEnabled() || !target->pressed()) {
    held_.erase(it);
    return;
  }
  // A widget that stops being interactable while held keeps the pointer but gets no drags.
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
  // OnPointerUp may have destroyed or disabled the widget, so the handle is checked again before a
  // click.
  if (!ref || !ref->interactable || !ref->isActiveAndEnabled()) return;
  Layout();
  // Targets are compared, not elements: a release over a label inside a button still clicks the
  // button.
  if (HitAt(p).target == ref.get()) ref->OnPointerClick();
}

bool UiSystem::IsOverUi(const Vec2& screenPixel) {
  Layout();
  return HitAt(runtime_.screen().ToCanvas(screenPixel)).blocked;
}

Selectable* UiSystem::SelectableAt(const Vec2& screenPixel) {
  Layout();
  Selectable* s = HitAt(runtime_.screen().ToCanvas(screenPixel)).target;
  // A non-interactable widget on top gives null; the search does not go on beneath it.
  return s && s->interactable ? s : nullptr;
}

Vec2 UiSystem::ScreenCenterOf(RectTransform& rect) const { return runtime_.screen().ToScreen(rect.worldRect().center()); }

}  // namespace engine
