// The gun-upgrade screen of the shipped main menu in the window, at both
// window sizes: the gun's scope framed close up behind the stat bars, the tabs
// and the buy button, then the confirmation dialog and the notice of too few coins.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/sniper_constants.h"
#include "frontend/window_app.h"
#include "platform/engine/io/preferences.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/menu_path.h"
#include "tests/support/ui_fixture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class UpgradeWindowTest : public UiTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
  }

  engine::SceneObject& Ui(const std::string& path) {
    return runtime().FindObject("MainMenuCanvas")->transform().Find("GunUpgrade/" + path)->object();
  }
  void Press(const std::string& path) {
    ClickAt(engine::RectTransform::Of(Ui(path)).worldRect().center());
    StepFrames(1);
  }
  Picture Screenshot(const std::string& file, int width, int height) {
    return WindowScreenshot(runtime(), kArtefacts / file, width, height);
  }
  // The colour at a canvas point of a 1280x720 picture.
  engine::Color At(const Picture& shot, engine::Vec2 canvas) { return shot.AtFromBottom(CanvasPixel(canvas)); }
  engine::Vec2 Centre(const std::string& path) { return engine::RectTransform::Of(Ui(path)).worldRect().center(); }

  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(UpgradeWindowTest, TheScopeFillsTheMiddleBetweenTheBarsAndTheBuyButton) {
  DataManager::Instance()->UnlockGunWithIndex(1);
  DataManager::Instance()->SetSelectedGun(1);
  runtime().preferences().SetInt(SniperConstants::coins, 250);
  StepFrames(2);
  WalkToGunUpgrade(runtime(), [this](engine::SceneObject& button) {
    ClickAt(engine::RectTransform::Of(button).worldRect().center());
    StepFrames(1);
  });
  StepFrames(300);  // the camera's glide
  const Picture shot = Screenshot("upgrade_scope.png", 1280, 720);
  ASSERT_EQ(shot.width, 1280);
  // The scope's dark body at the centre, framed close: it spans the middle third.
  for (float x : {700.f, 960.f, 1220.f}) EXPECT_LT(Distance(At(shot, {x, 600.f}), {0.16f, 0.17f, 0.19f, 1.f}), 0.14f) << x;
  EXPECT_GT(WhitePixels(shot, {{620.f, 880.f}, {1300.f, 960.f}}), 100);  // the gun's name
  EXPECT_LT(Distance(At(shot, Centre("UpgradeScreen/BuyWithCoins") + engine::Vec2{-170.f, 0.f}), scenes::kButtonColor),
            0.03f);
  Screenshot("upgrade_scope_1080.png", 1920, 1080);

  Press("UpgradeScreen/BuyWithCoins");  // 400 coins, more than the balance
  const Picture notice = Screenshot("upgrade_too_few_coins.png", 1280, 720);
  EXPECT_LT(Distance(At(notice, Centre("UpgradeScreen/GetItNow/Box/Ok") + engine::Vec2{-130.f, 0.f}), scenes::kButtonColor),
            0.03f);
  Press("UpgradeScreen/GetItNow/Box/Ok");
  Press("UpgradeScreen/Tabs/Magazine");  // 250 coins: the balance buys it
  StepFrames(300);
  Press("UpgradeScreen/BuyWithCoins");
  const Picture dialog = Screenshot("upgrade_confirm.png", 1280, 720);
  for (const char* button : {"Yes", "No"})
    EXPECT_LT(Distance(At(dialog, Centre(std::string("UpgradeScreen/ConfirmDialog/Box/") + button) +
                                      engine::Vec2{-130.f, 0.f}),
                       scenes::kButtonColor),
              0.03f)
        << button;
  Press("UpgradeScreen/ConfirmDialog/Box/Yes");
  // The gun's one muzzle level is never offered: the screen says so where the button stood.
  Press("UpgradeScreen/Tabs/Muzzle");
  StepFrames(300);
  const Picture muzzle = Screenshot("upgrade_muzzle.png", 1280, 720);
  EXPECT_GT(Distance(At(muzzle, Centre("UpgradeScreen/FullyUpgraded") + engine::Vec2{-170.f, 0.f}), scenes::kButtonColor),
            0.3f);
  // The ammunition tab frames the bullet lying by the gun.
  Press("UpgradeScreen/Tabs/Ammo");
  StepFrames(300);
  const Picture ammo = Screenshot("upgrade_ammo.png", 1280, 720);
  const engine::Color brass = At(ammo, {960.f, 540.f});
  EXPECT_GT(brass.r, brass.b + 0.2f);
}

}  // namespace
