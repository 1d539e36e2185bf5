/*
 * Turns each change into a read, edit and write of a stored options record, then redraws from the
 * store through Refresh, so the panel holds no option values of its own. Two records live in the
 * same preferences: AimSettings for sensitivity, inversion and zoom scaling, and PlayerOptions for
 * the rest.
 */
#include "ui/player_settings_panel.h"

#include <cstdio>

#include "core/deployment_settings.h"
#include "platform/engine/io/preferences.h"
#include "platform/engine/objects/runtime.h"
#include "platform/player_options.h"
#include "weapons/aim_settings.h"

namespace {
void Show(const engine::Ref<engine::Label>& label, const char* text) {
  if (label) label->text = text;
}
}  // namespace

void PlayerSettingsPanel::OnCreate() {
  // The registered name is plain text, so renaming a method does not change it.
  RegisterOperation("ToggleInvert", &PlayerSettingsPanel::ToggleInvert);
  RegisterOperation("ToggleScaleByZoom", &PlayerSettingsPanel::ToggleScaleByZoom);
  RegisterOperation("ToggleSlowFire", &PlayerSettingsPanel::ToggleSlowFire);
  RegisterOperation("ToggleMarkers", &PlayerSettingsPanel::ToggleMarkers);
  RegisterOperation("ToggleTextSize", &PlayerSettingsPanel::ToggleTextSize);
  RegisterOperation("ToggleCaptions", &PlayerSettingsPanel::ToggleCaptions);
  RegisterOperation("NextGraphics", &PlayerSettingsPanel::NextGraphics);
}

namespace {
// The fallback is only shown, not stored, so until a pick is made the panel follows the
// deployment's setting.
engine::GraphicsQuality GraphicsShown(const engine::PlayerOptions& options) {
  return options.graphics.value_or(DeploymentSettings::Current().graphics);
}
const char* GraphicsText(engine::GraphicsQuality quality) {
  switch (quality) {
    case engine::GraphicsQuality::Auto: return "AUTO";
    case engine::GraphicsQuality::High: return "HIGH";
    case engine::GraphicsQuality::Low: return "LOW";
  }
  // Reached only by a value that matches none of the enumerators.
  return "AUTO";
}
}  // namespace

void PlayerSettingsPanel::Refresh() {
  engine::Preferences& prefs = runtime().preferences();
  const AimSettings aim = AimSettings::Read(prefs);
  const engine::PlayerOptions options = engine::PlayerOptions::Read(prefs);
  // A notifying set could come back through SensitivityChanged, which itself ends in Refresh.
  if (sensitivity) sensitivity->SetValueWithoutNotify(aim.sensitivity);
  if (sensitivityValue) {
    char text[16];
    // Only the text is rounded: 2.346 shows as "2.3" while the stored value keeps its precision.
    std::snprintf(text, sizeof text, "%.1f", aim.sensitivity);
    sensitivityValue->text = text;
  }
  Show(invertValue, aim.invertY ? "ON" : "OFF");
  Show(scaleByZoomValue, aim.scaleByFieldOfView ? "ON" : "OFF");
  Show(slowFireValue, options.slowFireToggle ? "TOGGLE" : "HOLD");
  Show(markersValue, options.colourBlindMarkers ? "COLOUR-BLIND" : "STANDARD");
  Show(textSizeValue, options.largeText ? "LARGE" : "NORMAL");
  Show(captionsValue, options.captions ? "ON" : "OFF");
  Show(graphicsValue, GraphicsText(GraphicsShown(options)));
}

void PlayerSettingsPanel::NextGraphics() {
  engine::PlayerOptions options = engine::PlayerOptions::Read(runtime().preferences());
  // The step starts from the value on display: with no pick stored and a deployment setting of
  // High, the first press stores Low.
  switch (GraphicsShown(options)) {
    case engine::GraphicsQuality::Auto: options.graphics = engine::GraphicsQuality::High; break;
    case engine::GraphicsQuality::High: options.graphics = engine::GraphicsQuality::Low; break;
    case engine::GraphicsQuality::Low: options.graphics = engine::GraphicsQuality::Auto; break;
  }
  options.Write(runtime().preferences());
  Refresh();
}

void PlayerSettingsPanel::SensitivityChanged(float) {
  if (!sensitivity) return;
  // The whole record is read first so that writing it back keeps the inversion and zoom flags.
  AimSettings aim = AimSettings::Read(runtime().preferences());
  aim.sensitivity = sensitivity->value();
  aim.Write(runtime().preferences());
  Refresh();
}

// The member pointer's class selects the record that Toggle reads and writes: AimSettings for
// these first two, PlayerOptions for the others.
void PlayerSettingsPanel::ToggleInvert() { Toggle(&AimSettings::invertY); }
void PlayerSettingsPanel::ToggleScaleByZoom() { Toggle(&AimSettings::scaleByFieldOfView); }
void PlayerSettingsPanel::ToggleSlowFire() { Toggle(&engine::PlayerOptions::slowFireToggle); }
void PlayerSettingsPanel::ToggleMarkers() { Toggle(&engine::PlayerOptions::colourBlindMarkers); }
void PlayerSettingsPanel::ToggleTextSize() { Toggle(&engine::PlayerOptions::largeText); }
void PlayerSettingsPanel::ToggleCaptions() { Toggle(&engine::PlayerOptions::captions); }
