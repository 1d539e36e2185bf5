// Small builders for UI objects on the 1920x1080 reference canvas: a rectangle
// placed by anchor and offset, labels, images, buttons wired to a component's
// named operation, sliders. What a scene editor would lay out by hand.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

namespace scenes {

struct Place {
  engine::Vec2 anchor{0.5f};     // on the parent, 0..1 (0, 0 bottom left)
  engine::Vec2 offset{0.f};      // canvas units from the anchor
  engine::Vec2 size{100.f};
};

inline constexpr engine::Color kPanelColor{0.05f, 0.07f, 0.10f, 0.85f};
inline constexpr engine::Color kButtonColor{0.95f, 0.65f, 0.15f, 1.f};
inline constexpr engine::Color kTextColor{1.f, 1.f, 1.f, 1.f};
inline constexpr engine::Color kDialogColor{0.09f, 0.11f, 0.15f, 1.f};
// Behind a dialog's box: opaque, so no control of the screen below shows through.
inline constexpr engine::Color kDialogBackdropColor{0.04f, 0.05f, 0.07f, 1.f};

engine::SceneObject* NewCanvas(engine::Runtime& rt, const std::string& name, int sortOrder = 0);
engine::SceneObject* NewRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place);
// A rectangle filling its parent.
engine::SceneObject* NewFullRect(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent);
engine::Label* NewLabel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                        const std::string& text, float fontSize = 48.f);
engine::Image* NewImage(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                        const engine::Color& color, const std::string& sprite = {});
// A full-screen panel with a dark backdrop, inactive.
engine::SceneObject* NewPanel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent);
// A panel over another, inactive: its opaque backdrop takes every press and
// hides the screen below, controls and all, around its box of `box`.
engine::SceneObject* NewDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& box);
// A button whose click calls `operation` on `target` (found again at click time).
engine::Button* NewButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                          const std::string& text, engine::Component& target, const std::string& operation);
// A button whose click runs `onClick` (which must check what it captured is still there).
engine::Button* NewButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, const Place& place,
                          const std::string& text, std::function<void()> onClick);
// A button with no click of its own yet: its owner wires onClick.
engine::Button* NewOwnerWiredButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                                    const Place& place, const std::string& text);

}  // namespace scenes
