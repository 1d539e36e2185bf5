// Rectangles of the UI, laid out in the 1920x1080 reference canvas (canvas
// units, origin at the bottom left, y up; see screen.h).
//
// A Canvas is the root of a UI tree: its rectangle is the whole reference
// canvas, and its sort order ranks it against other canvases (higher draws on
// top). A RectTransform on an object below it places that object's rectangle in
// the rectangle of the nearest ancestor that has one (or the canvas):
//   - anchorMin/anchorMax pick two points of the parent rectangle (0..1 of its
//     width and height); the rectangle's size is the span between them plus
//     sizeDelta, so equal anchors give a fixed size of sizeDelta;
//   - pivot is the point of the rectangle (0..1) that sits at the anchored
//     position, measured from the anchors' reference point (the pivot's blend
//     between the two anchor points);
//   - the object's Transform holds the same place as its local position
//     (relative to the parent rectangle's pivot) and its local scale scales the
//     rectangle and everything under it about the pivot. Moving either the
//     anchored position or the Transform moves the rectangle: a RectTransform
//     adopts a changed local position, else it puts the Transform where the
//     anchored position says. Local rotation turns the drawing only; layout and
//     pointer hits use the unrotated rectangle.
// Objects without a RectTransform between a canvas and a widget group objects
// without moving them. Layout is computed on demand (worldRect) and once per
// frame for the whole UI by the UI system.
#pragma once

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/screen.h"

namespace engine {

// What a rectangle hands to its children: where its pivot is on the canvas,
// the scale from its local units to canvas units, its own rectangle in local
// units (pivot at the origin), and its drawing angle in degrees.
struct RectFrame {
  Vec2 origin{0.f};
  Vec2 scale{1.f};
  Rect local;
  float angle = 0.f;
  Rect worldRect() const;
};

// The frame of a canvas: the whole screen above its kept strip (the reference
// canvas and its bars), pivot at the reference canvas's centre.
RectFrame CanvasFrame(const Screen& screen);

class Canvas : public Component {
 public:
  int sortOrder = 0;

  // Puts the object at the canvas centre, so Transform positions below it read in canvas units.
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 sizeDelta{100.f};

  // The RectTransform of the object, added when it has none.
  static RectTransform& Of(SceneObject& object);

  Vec2 anchoredPosition();
  void SetAnchoredPosition(const Vec2& position);
  // Both anchors at once.
  void SetAnchors(const Vec2& min, const Vec2& max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent rectangle.
  void Stretch();
  // Size in local units (before scale).
  Vec2 size();
  // Sets sizeDelta so the size is `size` under the current anchors and parent.
  void SetSize(const Vec2& size);
  // The rectangle in canvas units, laid out from the ancestors now.
  Rect worldRect();

  // Lays this rectangle out in its parent's frame and returns its own frame;
  // keeps the anchored position and the Transform's local position in step.
  RectFrame Place(const RectFrame& parent);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  RectFrame ParentFrame();
  Vec2 AnchorReference(const Rect& parentLocal) const;
  void Sync(const Rect& parentLocal);

  Vec2 anchoredPosition_{0.f};
  Vec2 placedLocal_{0.f};  // the local position this component last wrote or adopted
  bool placed_ = false;
};

}  // namespace engine
