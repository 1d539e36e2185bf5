// The player options panel of the shipped settings screen, pressed through the
// UI pointer: each press changes one stored option and shows it, a reopened
// menu shows what was stored, and the panel always leads back out.
#include "platform/engine/ui/ui.h"
#include "platform/player_options.h"
#include "tests/support/shipped_menu.h"
#include "weapons/aim_settings.h"

namespace {

class PlayerSettingsTest : public ShippedMenuTest {
 protected:
  std::string ValueOf(const std::string& button) {
    return Find("Settings/PlayerSettings/" + button)->GetComponentInChildren<engine::Label>()->text;
  }
  void OpenPanel() {
    Press("MainMenuScreen/Settings");
    Press("Settings/PlayerOptions");
    ASSERT_TRUE(Shown("Settings/PlayerSettings"));
  }
};

TEST_F(PlayerSettingsTest, EachToggleStoresItsOptionAndShowsIt) {
  OpenMenu();
  OpenPanel();
  auto& prefs = runtime().preferences();
  const struct {
    const char* button;
    const char* before;
    const char* after;
    std::function<bool()> stored;
  } rows[] = {
      {"InvertLook", "OFF", "ON", [&] { return AimSettings::Read(prefs).invertY; }},
      {"AimByZoom", "ON", "OFF", [&] { return !AimSettings::Read(prefs).scaleByFieldOfView; }},
      {"SlowFire", "HOLD", "TOGGLE", [&] { return engine::PlayerOptions::Read(prefs).slowFireToggle; }},
      {"Markers", "STANDARD", "COLOUR-BLIND", [&] { return engine::PlayerOptions::Read(prefs).colourBlindMarkers; }},
      {"TextSize", "NORMAL", "LARGE", [&] { return engine::PlayerOptions::Read(prefs).largeText; }},
      {"Captions", "ON", "OFF", [&] { return !engine::PlayerOptions::Read(prefs).captions; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    EXPECT_EQ(ValueOf(row.button), row.before);
    EXPECT_FALSE(row.stored());
    Press(std::string("Settings/PlayerSettings/") + row.button);
    EXPECT_EQ(ValueOf(row.button), row.after);
    EXPECT_TRUE(row.stored());
  }
  // The sensitivity slider, pressed at three quarters of its length.
  const engine::Rect slider = engine::RectTransform::Of(*Find("Settings/PlayerSettings/SensitivitySlider")).worldRect();
  ClickAt({slider.min.x + 0.75f * slider.size().x, slider.center().y});
  const float expected = kMinAimSensitivity + 0.75f * (kMaxAimSensitivity - kMinAimSensitivity);
  EXPECT_NEAR(AimSettings::Read(prefs).sensitivity, expected, 0.05f);
  EXPECT_EQ(Find("Settings/PlayerSettings/SensitivityValue")->GetComponent<engine::Label>()->text, "3.8");

  // Out again, and back: the stored values show.
  Press("Settings/PlayerSettings/Done");
  EXPECT_FALSE(Shown("Settings/PlayerSettings"));
  Press("Settings/Back");
  EXPECT_EQ(ShownScreens(), std::vector<std::string>{"MainMenuScreen"});
  OpenMenu();
  OpenPanel();
  for (const auto& row : rows) EXPECT_EQ(ValueOf(row.button), row.after) << row.button;
}

}  // namespace
