// The UI system: lays out every active canvas into a draw list the window
// reads, and routes pointer input to the widgets. Pointer events come in screen
// pixels, from the window or a test: PointerDown / PointerMove / PointerUp,
// each with a pointer id for multi-touch.
//
// The draw list holds plain values copied from the widgets (rectangles,
// colours, sprite names, texts, slider positions) and checked handles, so it
// stays safe to read after the step that built it frees objects. Layout() runs
// when asked: the window lays out after each step, and every routing call lays
// out before it looks for a hit, so a press always meets the widgets as they
// are then. The list's storage is reused from one layout to the next.
//
// Draw order: canvases by sort order (equal orders in the order they became
// active), and within a canvas the hierarchy in depth-first order, so a later
// sibling draws over an earlier one and children over their parent. Only
// objects active in the hierarchy and enabled widgets take part. A canvas below
// another canvas's object is drawn as its own canvas.
//
// Routing: a press goes to the topmost hit (see ui_widgets.h) and the widget it
// lands on keeps that pointer: moves drag it, the release lifts it, and a
// release still over it is a click. Events run inside the routing call.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/engine/ui/ui_widgets.h"

namespace engine {

// What the window draws of an element's Image.
struct UiImageLook {
  bool shown = false;
  std::string sprite;
  Color color;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.f;
};

// What the window draws of an element's Label.
struct UiLabelLook {
  bool shown = false;
  std::string text;
  std::string typedInto;  // the Label's; empty when `text` does not begin it
  Color color;
  float fontSize = 36.f;
  TextAlignment alignment = TextAlignment::Center;
};

// The state of an element's Selectable that its look depends on.
struct UiSelectableLook {
  bool shown = false;
  bool interactable = true;
  bool pressed = false;
  bool slider = false;  // the fields below are a slider's
  SliderDirection direction = SliderDirection::LeftToRight;
  float normalizedValue = 0.f;
};

// One laid-out rectangle, as values copied at layout.
struct UiElement {
  Ref<SceneObject> object;
  Rect area;         // canvas units
  Vec2 pivot{0.f};   // where the pivot sits, canvas units
  Vec2 scale{1.f};   // local units to canvas units
  float angle = 0.f; // drawing rotation about the pivot, degrees
  int canvasOrder = 0;
  UiImageLook image;
  UiLabelLook label;
  UiSelectableLook selectable;
  Ref<Selectable> widget;  // the element's own enabled Selectable, if any
  // Whether the element stops the pointer, and the widget a press on it goes to.
  bool stopsPointer = false;
  Ref<Selectable> pointerTarget;
};

class UiSystem : public System {
 public:
  // Room in the parts table for a busy scene's UI, so a panel shown for the
  // first time in play does not grow it; its entries come from the size pools.
  explicit UiSystem(Runtime& runtime) : runtime_(runtime) { parts_.reserve(1024); }

  // Lays out every active canvas now; the draw list holds the result, bottom
  // first, until the next layout.
  void Layout();
  std::span<const UiElement> drawList() const { return {elements_.data(), drawCount_}; }

  // Pointer input in screen pixels. PointerDown returns true when the press hit the UI.
  bool PointerDown(const Vec2& screenPixel, int pointer = 0);
  void PointerMove(const Vec2& screenPixel, int pointer = 0);
  void PointerUp(const Vec2& screenPixel, int pointer = 0);
  // True when a UI element that stops the pointer lies under this screen point.
  bool IsOverUi(const Vec2& screenPixel);
  // The widget that would take a press at this screen point, or null.
  Selectable* SelectableAt(const Vec2& screenPixel);
  // Where a rectangle's centre is on the screen, in pixels (for tests and the autopilot).
  Vec2 ScreenCenterOf(RectTransform& rect) const;

  // The UI components of one object that are enabled and active in the hierarchy.
  struct Parts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    Label* label = nullptr;
    Selectable* selectable = nullptr;
  };
  const Parts* PartsOf(const SceneObject& object) const;

  // Each UI component joins when it becomes active and leaves when it stops,
  // so the layout finds them without type tests (one of each kind per object).
  void Join(RectTransform& part) { Join(part, &Parts::rect); }
  void Join(Canvas& canvas);
  void Join(Image& part) { Join(part, &Parts::image); }
  void Join(Label& part) { Join(part, &Parts::label); }
  void Join(Selectable& part) { Join(part, &Parts::selectable); }
  void Leave(RectTransform& part) { Leave(part, &Parts::rect); }
  void Leave(Canvas& canvas);
  void Leave(Image& part) { Leave(part, &Parts::image); }
  void Leave(Label& part) { Leave(part, &Parts::label); }
  void Leave(Selectable& part) { Leave(part, &Parts::selectable); }

 private:
  template <class T>
  void Join(T& part, T* Parts::*slot) {
    T*& held = parts_[&part.object()].*slot;
    if (!held) held = &part;
  }
  template <class T>
  void Leave(T& part, T* Parts::*slot) {
    auto it = parts_.find(&part.object());
    if (it == parts_.end() || it->second.*slot != &part) return;
    it->second.*slot = nullptr;
    const Parts& p = it->second;
    if (!p.rect && !p.canvas && !p.image && !p.label && !p.selectable) parts_.erase(it);
  }

  struct Hit {
    bool blocked = false;
    Selectable* target = nullptr;
  };
  void LayoutCanvas(Canvas& canvas);
  // `target` is the nearest enabled Selectable on `object` or above it.
  void LayoutChildren(SceneObject& object, const RectFrame& frame, int order, Selectable* target);
  // Appends an element, reusing the storage of an earlier layout.
  void AddElement(SceneObject& object, const Parts* parts, const RectFrame& frame, int order, Selectable* target);
  Hit HitAt(const Vec2& canvasPoint);

  Runtime& runtime_;
  std::unordered_map<const SceneObject*, Parts, std::hash<const SceneObject*>, std::equal_to<const SceneObject*>,
                     component_storage::PoolAllocator<std::pair<const SceneObject* const, Parts>>>
      parts_;
  std::vector<Ref<Canvas>> canvases_;  // in the order they became active
  std::vector<Canvas*> sortedCanvases_;
  std::vector<UiElement> elements_;  // the first drawCount_ are the draw list
  size_t drawCount_ = 0;
  // Its nodes come from the size pools: a press in play takes no heap call.
  std::map<int, Ref<Selectable>, std::less<>, component_storage::PoolAllocator<std::pair<const int, Ref<Selectable>>>> held_;
};

}  // namespace engine
