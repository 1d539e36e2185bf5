/*
 * Builds the player options dialog and the button that opens it. Each option is a numbered row
 * with a caption on the left and its control on the right; the controls call PlayerSettingsPanel,
 * which gets the value labels to write to. The opener is made before the panel and wired after it,
 * as its action needs the finished panel.
 */
#include "scenes/player_settings_screen.h"

#include <string>

#include "scenes/ui_factory.h"
#include "ui/hide_while_shown.h"
#include "ui/player_settings_panel.h"
#include "weapons/aim_settings.h"

namespace scenes {
namespace {

constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Vec2 kRowButtonSize{480.f, 76.f};
constexpr float kCaptionX = -330.f;
constexpr float kValueX = 330.f;
constexpr float kFirstRowY = 320.f;
constexpr float kRowStep = 84.f;
constexpr engine::Color kBarBackColor{0.18f, 0.21f, 0.27f, 1.f};

// Rows count down from the top: row 0 is at 320, row 7 at 320 - 84 * 7 = -268. With buttons 76
// high, row 7 ends at -306, above the Done button's top at -335; a row 8 at -352 would overlap it.
float RowY(int row) { return kFirstRowY - kRowStep * static_cast<float>(row); }

void NewCaption(engine::Runtime& rt, engine::SceneObject* panel, const std::string& name, int row, const std::string& text) {
  NewLabel(rt, name + "Caption", panel, {kCenter, {kCaptionX, RowY(row)}, {560.f, 80.f}}, text, 44.f);
}

// A row whose button toggles one option and shows its value as its text.
engine::Label* NewToggleRow(engine::Runtime& rt, engine::SceneObject* panel, PlayerSettingsPanel& settings,
                            const std::string& name, int row, const std::string& caption, const std::string& operation) {
  NewCaption(rt, panel, name, row, caption);
  engine::Button* button =
      NewButton(rt, name, panel, {kCenter, {kValueX, RowY(row)}, kRowButtonSize}, "", settings, operation);
  // The button is made with an empty text, and its own label is returned so that the settings
  // panel can show the option's value in it.
  return button->object().GetComponentInChildren<engine::Label>(true);  // the panel is built inactive
}

}  // namespace

// The screen's Back button must already exist under that name, or nothing is set up to hide it
// while the panel shows.
void BuildPlayerSettingsPanel(engine::Runtime& rt, engine::SceneObject* settingsScreen) {
  // The opening button comes first, so the panel draws over it.
  engine::Button* opener =
      NewOwnerWiredButton(rt, "PlayerOptions", settingsScreen, {kCenter, {0.f, -300.f}, {560.f, 110.f}}, "PLAYER OPTIONS");
  engine::SceneObject* panel = NewDialog(rt, "PlayerSettings", settingsScreen, {kCenter, {0.f, 0.f}, {1500.f, 960.f}});
  auto* settings = panel->AddComponent<PlayerSettingsPanel>();
  // The screen's back button would show dimmed through the backdrop, in the panel's corner.
  if (engine::Transform* back = settingsScreen->transform().Find("Back")) panel->AddComponent<HideWhileShown>()->target = &back->object();
  NewLabel(rt, "Title", panel, {kCenter, {0.f, 420.f}, {1200.f, 90.f}}, "PLAYER OPTIONS", 64.f);

  NewCaption(rt, panel, "Sensitivity", 0, "AIM SENSITIVITY");
  // Slider and number share the value column: the slider covers x 90 to 450, the number 460 to
  // 580.
  engine::SceneObject* sliderObject = NewRect(rt, "SensitivitySlider", panel, {kCenter, {kValueX - 60.f, RowY(0)}, {360.f, 60.f}});
  sliderObject->AddComponent<engine::Image>()->color = kBarBackColor;
  auto* slider = sliderObject->AddComponent<engine::Slider>();
  // The range is set before the handler is wired, so setting it cannot call SensitivityChanged.
  slider->SetRange(kMinAimSensitivity, kMaxAimSensitivity);
  slider->onValueChanged.Wire(settings, &PlayerSettingsPanel::SensitivityChanged);
  settings->sensitivity = slider;
  settings->sensitivityValue = NewLabel(rt, "SensitivityValue", panel, {kCenter, {kValueX + 190.f, RowY(0)}, {120.f, 80.f}}, "", 44.f);

  settings->invertValue = NewToggleRow(rt, panel, *settings, "InvertLook", 1, "INVERT LOOK", "ToggleInvert");
  settings->scaleByZoomValue = NewToggleRow(rt, panel, *settings, "AimByZoom", 2, "AIM SCALED BY ZOOM", "ToggleScaleByZoom");
  settings->slowFireValue = NewToggleRow(rt, panel, *settings, "SlowFire", 3, "SLOW FIRE", "ToggleSlowFire");
  settings->markersValue = NewToggleRow(rt, panel, *settings, "Markers", 4, "MARKER COLOURS", "ToggleMarkers");
  settings->textSizeValue = NewToggleRow(rt, panel, *settings, "TextSize", 5, "TEXT SIZE", "ToggleTextSize");
  settings->captionsValue = NewToggleRow(rt, panel, *settings, "Captions", 6, "CAPTIONS", "ToggleCaptions");
  settings->graphicsValue = NewToggleRow(rt, panel, *settings, "Graphics", 7, "GRAPHICS", "NextGraphics");

  // Both actions keep a reference that they test at each press, so an empty one makes the press do
  // nothing.
  const engine::Ref<engine::SceneObject> panelRef(panel);
  NewButton(rt, "Done", panel, {kCenter, {0.f, -380.f}, {400.f, 90.f}}, "DONE", [panelRef] {
    if (panelRef) panelRef->SetActive(false);
  });
  opener->onClick.Wire([panelRef] {
    if (panelRef) panelRef->SetActive(true);
  });
}

}  // namespace scenes
