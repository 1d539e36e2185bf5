/*
 * Builds a confirmation box and the button that opens it, in two calls so that other dialogs can
 * be made between them and the drawing order comes out right. The opener resets the message and
 * shows the box, CANCEL hides it, and CLEAR either leaves for the consent scene or reports in the
 * message what could not be removed. The three click handlers share nothing but references to the
 * box and its message, which each tests before use.
 */
#include "scenes/clear_data_dialog.h"

#include <string>

#include "core/player_data_reset.h"
#include "scenes/consent_scene.h"
#include "scenes/ui_factory.h"
#include "ui/hide_while_shown.h"

namespace scenes {
namespace {
constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Vec2 kTopRight{1.f, 1.f};
constexpr const char* kQuestion =
    "Remove your progress, coins, guns, settings and the game's records from this device? "
    "The game then starts again as on its first launch. This cannot be undone.";
}  // namespace

engine::Button* NewClearDataButton(engine::Runtime& rt, engine::SceneObject* settingsScreen) {
  return NewOwnerWiredButton(rt, "ClearData", settingsScreen, {kTopRight, {-270.f, -110.f}, {440.f, 110.f}}, "CLEAR MY DATA");
}

void BuildClearDataDialog(engine::Runtime& rt, engine::SceneObject* settingsScreen, engine::Button& opener) {
  engine::SceneObject* dialog = NewDialog(rt, "ClearDataConfirm", settingsScreen, {kCenter, {0.f, 0.f}, {1200.f, 620.f}});
  // Both corner buttons would show dimmed beside a dialog's box.
  if (engine::Transform* back = settingsScreen->transform().Find("Back"))
    dialog->AddComponent<HideWhileShown>()->target = &back->object();
  // Needs `opener` to exist already, which is why the button is made by a separate, earlier call.
  dialog->AddComponent<HideWhileShown>()->target = &opener.object();
  // Looked up by name, so the player options must already be built under the settings screen;
  // otherwise this hiding is skipped without a word.
  if (engine::Transform* options = settingsScreen->transform().Find("PlayerSettings"))
    options->object().AddComponent<HideWhileShown>()->target = &opener.object();
  NewLabel(rt, "Title", dialog, {kCenter, {0.f, 220.f}, {1000.f, 90.f}}, "CLEAR MY DATA?", 64.f);
  engine::Label* message = NewLabel(rt, "Message", dialog, {kCenter, {0.f, 40.f}, {1040.f, 240.f}}, kQuestion, 40.f);

  const engine::Ref<engine::SceneObject> dialogRef(dialog);
  const engine::Ref<engine::Label> messageRef(message);
  engine::Runtime* runtime = &rt;
  NewButton(rt, "Cancel", dialog, {kCenter, {-230.f, -200.f}, {400.f, 100.f}}, "CANCEL", [dialogRef] {
    if (dialogRef) dialogRef->SetActive(false);
  });
  NewButton(rt, "Clear", dialog, {kCenter, {230.f, -200.f}, {400.f, 100.f}}, "CLEAR", [runtime, messageRef] {
    const auto left = ClearPlayerData(*runtime);
    // Anything but an empty list falls through to the message, so `left.front()` there has an
    // element to read.
    if (left.empty()) {
      runtime->scenes().LoadScene(kConsentScene);
      return;
    }
    // With three paths left, the first named a.dat, the text reads "a.dat and 2 more"; with one
    // path, the name stands alone.
    if (messageRef)
      messageRef->text = "Some data could not be removed: " + left.front().filename().string() +
                         (left.size() > 1 ? " and " + std::to_string(left.size() - 1) + " more" : std::string()) +
                         ". The game keeps what is left; see sniper.log in the data folder.";
  });
  opener.onClick.Wire([dialogRef, messageRef] {
    // A failed CLEAR leaves its report in the label, so the question is put back before the box is
    // shown again.
    if (messageRef) messageRef->text = kQuestion;
    if (dialogRef) dialogRef->SetActive(true);
  });
}

}  // namespace scenes
