// The gun-upgrade screen of the shipped main menu in the window: the gun's
// scope framed close up behind the stat bars, the tabs and the buy button, the
// notice of too few coins, and every tab bought to FULLY UPGRADED.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_save_data.h"
#include "core/gun_upgrades.h"
#include "core/sniper_constants.h"
#include "frontend/window_app.h"
#include "platform/engine/io/atomic_file.h"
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
  void Enter() {
    WalkToGunUpgrade(runtime(), [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }
  int SavedLevel(int gun, const std::string& key) {
    auto saved = DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), nullptr);
    const auto& update = saved->gunsModels.at("gun_" + std::to_string(gun)).update;
    return update.count(key) ? update.at(key) : -1;
  }
  // The canvas x where the filled part of the bar at `path` ends in the picture.
  float BarEnd(const Picture& shot, const std::string& path) {
    const engine::Rect bar = engine::RectTransform::Of(Ui(path)).worldRect();
    float end = bar.min.x;
    for (float x = bar.min.x; x < bar.max.x; x += 1.f)
      if (Distance(At(shot, {x, bar.center().y}), scenes::kButtonColor) < 0.08f) end = x;
    return end;
  }

  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(UpgradeWindowTest, TheScopeFillsTheMiddleBetweenTheBarsAndTheBuyButton) {
  DataManager::Instance()->UnlockGunWithIndex(1);
  DataManager::Instance()->SetSelectedGun(1);
  runtime().preferences().SetInt(SniperConstants::coins, 250);
  StepFrames(2);
  Enter();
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
  for (const char* button : {"UpgradeScreen/GetItNow/Box/Ok", "UpgradeScreen/GetItNow/Box/FreeCoins"})
    EXPECT_LT(Distance(At(notice, Centre(button) + engine::Vec2{-130.f, 0.f}), scenes::kButtonColor), 0.03f) << button;
  Press("UpgradeScreen/GetItNow/Box/Ok");
  // The ammunition tab frames the bullet lying by the gun.
  Press("UpgradeScreen/Tabs/Ammo");
  StepFrames(300);
  const Picture ammo = Screenshot("upgrade_ammo.png", 1280, 720);
  const engine::Color brass = At(ammo, {960.f, 540.f});
  EXPECT_GT(brass.r, brass.b + 0.2f);
}

// Every tab of the first gun bought step by step to FULLY UPGRADED: the
// question names the part, the level and the price; each YES takes the price,
// is saved and moves the part's bar, which the picture shows.
TEST_F(UpgradeWindowTest, EachTabIsBoughtStepByStepToFullyUpgraded) {
  const GunsData& gun = content.staticData.gunData[0];
  int coins = 5000;
  runtime().preferences().SetInt(SniperConstants::coins, coins);
  Enter();
  const struct {
    const char* tab;
    const char* bar;
  } tabs[] = {{"Scope", "ZOOMBar"}, {"Ammo", "DAMAGEBar"}, {"Muzzle", "STABILITYBar"}, {"Magazine", "RELOADBar"}};
  for (size_t k = 0; k < std::size(tabs); ++k) {
    const UpgradeKind& kind = kUpgradeKinds[k];
    SCOPED_TRACE(kind.name);
    Press(std::string("UpgradeScreen/Tabs/") + tabs[k].tab);
    StepFrames(120);
    const std::vector<UpgradeTemplate>& steps = gun.upgradedata.*kind.steps;
    const std::string bar = std::string("UpgradeScreen/Stats/") + tabs[k].bar;
    for (size_t step = 0; step < steps.size(); ++step) {
      const float before = BarEnd(Screenshot("upgrade_step.png", 1280, 720), bar);
      Press("UpgradeScreen/BuyWithCoins");
      ASSERT_TRUE(Ui("UpgradeScreen/ConfirmDialog").activeInHierarchy());
      EXPECT_EQ(Ui("UpgradeScreen/ConfirmDialog/Box/Text").GetComponent<engine::Label>()->text,
                "Upgrade " + std::string(kind.name) + " to level " + std::to_string(step + 2) + " for " +
                    std::to_string(steps[step].price) + " coins?");
      if (k == 0 && step == 0) Screenshot("upgrade_dialog.png", 1280, 720);
      Press("UpgradeScreen/ConfirmDialog/Box/Yes");
      coins -= steps[step].price;
      EXPECT_EQ(runtime().preferences().GetInt(SniperConstants::coins, -1), coins);
      EXPECT_EQ(SavedLevel(0, kind.key), static_cast<int>(step));
      const std::string file = std::string("upgrade_") + tabs[k].tab + "_step" + std::to_string(step + 1) + ".png";
      const float after = BarEnd(Screenshot(file, 1280, 720), bar);
      // The bar grows by the step's gain: a hundredth of its length per point.
      const float length = engine::RectTransform::Of(Ui(bar)).worldRect().size().x;
      EXPECT_NEAR(after - before, length * static_cast<float>(steps[step].gain) / 100.f, 6.f);
    }
    EXPECT_FALSE(Ui("UpgradeScreen/BuyWithCoins").activeInHierarchy());
    const Picture fully = Screenshot(std::string("upgrade_") + tabs[k].tab + "_fully_upgraded.png", 1280, 720);
    EXPECT_GT(Distance(At(fully, Centre("UpgradeScreen/FullyUpgraded") + engine::Vec2{-170.f, 0.f}), scenes::kButtonColor),
              0.3f);
  }
}

}  // namespace
