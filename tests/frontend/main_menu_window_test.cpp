// The shipped main-menu screens seen in the window at 1280x720 and 1920x1080:
// every button a screen offers is drawn in the button colour at both ends of
// its face, uncovered and inside the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_menu.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class MainMenuWindowTest : public ShippedMenuTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  Picture Screenshot(const std::string& file, int width, int height) {
    Picture shot = WindowScreenshot(runtime(), kArtefacts / file, width, height);
    ads().CloseCard();
    return shot;
  }

  // The colour just inside each end of a button, between its edge and its caption.
  std::vector<engine::Color> ButtonEnds(const Picture& shot, const std::string& path) {
    const engine::Rect rect = engine::RectTransform::Of(*Find(path)).worldRect();
    const engine::Screen& screen = runtime().screen();  // the window's, with the banner's strip kept
    std::vector<engine::Color> ends;
    for (float x : {rect.min.x + 12.f, rect.max.x - 12.f}) {
      const engine::Vec2 p = screen.ToScreen({x, rect.center().y});
      ends.push_back(shot.At(static_cast<int>(p.x), static_cast<int>(p.y)));
    }
    return ends;
  }
};

struct Screen {
  const char* file;
  const char* shows;     // the screen or panel on top
  bool returnFromLevel;  // reopens the menu as the complete panel's next button does
  std::vector<const char*> presses;  // from where the row before left off
  std::vector<const char*> buttons;
  float secondsAfter = 0.f;  // waited after the presses
  std::vector<const char*> covered = {};  // buttons of the screen below a dialog: none of them shows through
};

}  // namespace

TEST_F(MainMenuWindowTest, EveryScreenShowsItsButtonsUncoveredAtBothSizes) {
  DataManager::Instance()->NextLevelUnlock();  // a list of two levels
  OpenMenu();
  const Screen screens[] = {
      {"menu_main", "MainMenuScreen", false, {}, {"MainMenuScreen/Play", "MainMenuScreen/FreeCoins", "MainMenuScreen/Settings"}},
      {"menu_store", "StoreSelection", false, {"MainMenuScreen/Play"}, {"StoreSelection/StoreScreen/StoreBack", "StoreSelection/StoreScreen/StoreUpgrade", "StoreSelection/StoreScreen/StoreNext"}},
      {"menu_levels", "LevelSelection", false, {"StoreSelection/StoreScreen/StoreNext"},
       {"LevelSelection/Back", "LevelSelection/MissionSelection/PlayButton"}},
      {"menu_upgrade", "GunUpgrade", false, {"LevelSelection/Back", "StoreSelection/StoreScreen/StoreUpgrade"}, {"GunUpgrade/UpgradeScreen/Navigation/Back"}},
      {"menu_settings", "Settings", false, {"GunUpgrade/UpgradeScreen/Navigation/Back", "StoreSelection/StoreScreen/StoreBack", "MainMenuScreen/Settings"},
       {"Settings/Back", "Settings/RateUs", "Settings/MoreGames", "Settings/PrivacyPolicy", "Settings/PlayerOptions"}},
      {"menu_coins", "CoinsCounter", false, {"Settings/Back", "MainMenuScreen/FreeCoins"}, {"CoinsCounter/Back", "CoinsCounter/WatchVideo"}},
      {"menu_welcome", "WelcomePanel", true, {}, {"WelcomePanel/Collect", "WelcomePanel/Continue"}, 0.f,
       {"LevelSelection/Back", "LevelSelection/MissionSelection/PlayButton"}},
      {"menu_welcome_taken", "WelcomePanel/Coin0", false, {"WelcomePanel/Collect"}, {"WelcomePanel/Continue"}},
      // Just after the last loading line, as the load begins.
      {"menu_loading", "LoadingScreen", false, {"WelcomePanel/Continue", "LevelSelection/MissionSelection/PlayButton"}, {}, 2.45f},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.file);
    if (s.returnFromLevel) {
      DataManager::Instance()->showLevelSelection = true;
      OpenMenu();
    }
    for (const char* press : s.presses) {
      Press(press);
      ads().CloseCard();
    }
    StepSeconds(s.secondsAfter);
    ASSERT_TRUE(Shown(s.shows));
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
      const Picture shot = Screenshot(std::string(s.file) + "_" + std::to_string(width) + ".png", width, height);
      ASSERT_EQ(shot.width, width);
      for (const char* button : s.buttons)
        for (const engine::Color& end : ButtonEnds(shot, button))
          EXPECT_LT(Distance(end, scenes::kButtonColor), 0.03f) << button << " at " << width;
      for (const char* button : s.covered)
        for (const engine::Color& end : ButtonEnds(shot, button))
          EXPECT_LT(Distance(end, scenes::kDialogBackdropColor), 0.03f) << button << " shows through at " << width;
    }
  }
}
