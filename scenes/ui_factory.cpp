/*
 * Makes UI objects in layers: NewRect places a rectangle and the labels, images and buttons add
 * their components to it, while NewFullRect fills the parent and carries panels and dialogs. Both
 * NewButton forms end in NewOwnerWiredButton, so the look of a button is set in one place. Panels
 * and dialogs come back inactive; the other objects are left active.
 */
#include "scenes/ui_factory.h"

#include <cassert>

namespace scenes {

engine::SceneObject* NewCanvas(engine::Runtime& rt, const std::string& name, int sortOrder) {
  engine::SceneObject* canvas = rt.CreateObject(name);
  canvas->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  return canvas;
}

// Both anchors are the same point, so the size stays fixed when the parent's changes, and the
// middle pivot makes the offset place the centre. Anchor {0, 1}, offset {170, -80} and size {240,
// 96} give a box from 50 to 290 off the left edge and 32 to 128 below the top.
engine::SceneObject* NewRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place) {
  engine::SceneObject* object = rt.CreateObject(name, parent);
  auto& rect = engine::RectTransform::Of(*object);
  rect.SetAnchors(place.anchor, place.anchor);
  rect.pivot = engine::Vec2{0.5f};
  rect.sizeDelta = place.size;
  rect.SetAnchoredPosition(place.offset);
  return object;
}

engine::SceneObject* NewFullRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  engine::SceneObject* object = rt.CreateObject(name, parent);
  engine::RectTransform::Of(*object).Stretch();
  return object;
}

engine::Label* NewLabel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                        const std::string& text, float fontSize) {
  auto* label = NewRect(rt, name, parent, place)->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = kTextColor;
  // Text lets presses through, so a label lying over a button does not keep the click from it.
  label->raycastTarget = false;
  return label;
}

engine::Image* NewImage(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                        const engine::Color& color, const std::string& sprite) {
  auto* image = NewRect(rt, name, parent, place)->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  image->raycastTarget = false;
  return image;
}

engine::SceneObject* NewPanel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  engine::SceneObject* panel = NewFullRect(rt, name, parent);
  // Added directly and not through NewImage, which turns off raycastTarget: the backdrop has to
  // catch presses meant for nothing on the panel.
  auto* backdrop = panel->AddComponent<engine::Image>();
  backdrop->color = kPanelColor;
  panel->SetActive(false);
  return panel;
}

engine::SceneObject* NewDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& box) {
  engine::SceneObject* dialog = NewPanel(rt, name, parent);
  dialog->GetComponent<engine::Image>()->color = kDialogBackdropColor;
  NewImage(rt, name + "Box", dialog, box, kDialogColor);
  return dialog;
}

engine::Button* NewButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                          const std::string& text, engine::Component& target, const std::string& operation) {
  // The click keeps a Ref and its own copy of the name, and does nothing once the Ref is empty.
  engine::Ref<engine::Component> receiver(&target);
  return NewButton(rt, name, parent, place, text, [receiver, operation] {
    if (receiver) receiver->CallOperation(operation);
  });
}

engine::Button* NewButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                          const std::string& text, std::function<void()> onClick) {
  assert(onClick && "NewButton needs a click to run; use NewOwnerWiredButton for a button its owner wires");
  engine::Button* button = NewOwnerWiredButton(rt, name, parent, place, text);
  button->onClick.Wire(std::move(onClick));
  return button;
}

engine::Button* NewOwnerWiredButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                                    const Place& place, const std::string& text) {
  engine::SceneObject* object = NewRect(rt, name, parent, place);
  object->AddComponent<engine::Image>()->color = kButtonColor;
  auto* button = object->AddComponent<engine::Button>();
  // The label is the button's first child and as large as the button; callers find it as the first
  // label below the button to restyle it.
  NewLabel(rt, name + "Text", object, {{0.5f, 0.5f}, {0.f, 0.f}, place.size}, text, 40.f)->color = {0.1f, 0.1f, 0.1f, 1.f};
  return button;
}

}  // namespace scenes
