/*
 * Builds the purchase dialogs from one shared box: backdrop, heading and an empty text line, to
 * which each maker adds its own pair of buttons. The confirm dialog sends its buttons to
 * operations of the owner, given by name, while the notice closes itself through a captured
 * reference to its panel. The caller gets the panel and text back, and has to set the text and
 * activate the panel itself.
 */
#include "scenes/coin_dialogs.h"

#include "scenes/ui_factory.h"

namespace scenes {

namespace {

constexpr engine::Color kBoxColor{0.18f, 0.20f, 0.24f, 1.f};
constexpr engine::Color kHeading{0.95f, 0.65f, 0.15f, 1.f};
constexpr engine::Vec2 kButtonSize{300.f, 110.f};

// A dialog box on a dark full-screen backdrop, inactive; returns the box.
engine::SceneObject* NewBox(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                            const std::string& heading, CoinDialog& dialog) {
  // Fills the caller's struct through its base, so the same code serves NotEnoughCoinsDialog,
  // whose `freeCoins` is set afterwards.
  dialog.panel = NewPanel(rt, name, parent);
  dialog.panel->GetComponent<engine::Image>()->color = kDialogBackdropColor;  // no control below shows through
  engine::SceneObject* box = &NewImage(rt, "Box", dialog.panel, {{0.5f, 0.5f}, {0.f, 0.f}, {1000.f, 480.f}}, kBoxColor)->object();
  NewLabel(rt, "Heading", box, {{0.5f, 0.5f}, {0.f, 150.f}, {920.f, 80.f}}, heading, 60.f)->color = kHeading;
  dialog.text = NewLabel(rt, "Text", box, {{0.5f, 0.5f}, {0.f, 40.f}, {920.f, 80.f}}, "", 40.f);
  return box;
}

}  // namespace

CoinDialog NewConfirmDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                            const std::string& heading, engine::Component& owner, const std::string& yes,
                            const std::string& no) {
  CoinDialog dialog;
  engine::SceneObject* box = NewBox(rt, name, parent, heading, dialog);
  // The button centres lie 360 apart and each is 300 wide, which leaves a gap of 60.
  NewButton(rt, "Yes", box, {{0.5f, 0.5f}, {-180.f, -130.f}, kButtonSize}, "YES", owner, yes);
  NewButton(rt, "No", box, {{0.5f, 0.5f}, {180.f, -130.f}, kButtonSize}, "NO", owner, no);
  return dialog;
}

NotEnoughCoinsDialog NewNotEnoughCoinsDialog(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  NotEnoughCoinsDialog dialog;
  engine::SceneObject* box = NewBox(rt, name, parent, "NOT ENOUGH COINS", dialog);
  // The handlers outlive this call, so they hold a reference to the panel and not to the local
  // `dialog`, which is returned by value.
  engine::Ref<engine::SceneObject> panel(dialog.panel);
  auto close = [panel] {
    if (panel) panel->SetActive(false);
  };
  // Closed on the way, so the screen shows no notice when the player comes back.
  dialog.freeCoins = NewButton(rt, "FreeCoins", box, {{0.5f, 0.5f}, {-180.f, -130.f}, kButtonSize}, "FREE COINS", close);
  NewButton(rt, "Ok", box, {{0.5f, 0.5f}, {180.f, -130.f}, kButtonSize}, "OK", close);
  return dialog;
}

}  // namespace scenes
