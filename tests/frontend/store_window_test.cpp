// The store of the shipped main menu in the window, pressed through the UI
// pointer: the shown gun turning on its stand, the notice of too few coins,
// the question before a gun is bought, and the bought gun selected, with the
// coins, the save file and the bars checked on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_save_data.h"
#include "core/sniper_constants.h"
#include "frontend/canvas_view.h"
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

class StoreWindowTest : public UiTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
  }

  engine::SceneObject* Find(const std::string& path) {
    engine::Transform* found = runtime().FindObject("MainMenuCanvas")->transform().Find(path);
    return found ? &found->object() : nullptr;
  }
  engine::SceneObject& Store(const std::string& path) { return *Find("StoreSelection/StoreScreen/" + path); }
  bool Shown(const std::string& path) { return Store(path).activeInHierarchy(); }
  void Press(engine::SceneObject& object) {
    ASSERT_TRUE(object.activeInHierarchy()) << object.name() << " is not shown";
    ClickAt(engine::RectTransform::Of(object).worldRect().center());
    StepFrames(1);
  }
  void Press(const std::string& path) { Press(Store(path)); }
  std::string Text(const std::string& path) { return Store(path).GetComponent<engine::Label>()->text; }
  float Fill(const std::string& bar) { return Store("Stats/" + bar).GetComponent<engine::Image>()->fillAmount(); }
  int Coins() { return runtime().preferences().GetInt(SniperConstants::coins, -1); }
  GameSaveData Saved() { return *DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), nullptr); }

  // The gun turns on game time: frames of a fixed length keep its angle the same on any machine.
  Picture Screenshot(const std::string& file, int width = 1280, int height = 720) {
    return WindowScreenshot(runtime(), kArtefacts / file, width, height, 2, engine::GraphicsQuality::High, true,
                            1.f / 60.f);
  }
  // The colour at a canvas point, in a picture of any size.
  engine::Color At(const Picture& shot, engine::Vec2 canvas) {
    const engine::Vec2 size{static_cast<float>(shot.width), static_cast<float>(shot.height)};
    return shot.AtFromBottom(frontend::CanvasView{size, size}.CanvasToDrawable(canvas));
  }
  engine::Vec2 Centre(const std::string& path) { return engine::RectTransform::Of(Store(path)).worldRect().center(); }
  // Pixels of the stand's left half that differ from its own colour: the gun
  // drawn over it (the dialogs' boxes leave that half uncovered).
  int GunPixels(const Picture& shot) {
    const engine::Rect stand = engine::RectTransform::Of(Store("Stand")).worldRect();
    const engine::Color standColour = At(shot, stand.min + engine::Vec2{8.f, 8.f});
    int count = 0;
    for (float y = stand.min.y; y < stand.max.y - 120.f; y += 4.f)  // below the gun's name
      for (float x = stand.min.x; x < stand.center().x - 100.f; x += 4.f)
        count += Distance(At(shot, {x, y}), standColour) > 0.1f;
    return count;
  }
  // Every sampled pixel just outside the stand's sides keeps the screen's colour: the turning gun stays on its stand.
  bool GunInsideTheStand(const Picture& shot) {
    const engine::Rect stand = engine::RectTransform::Of(Store("Stand")).worldRect();
    const engine::Color back = At(shot, {stand.max.x + 20.f, stand.max.y + 10.f});
    for (float y = stand.min.y; y < stand.max.y; y += 4.f)
      for (float x : {stand.min.x - 12.f, stand.max.x + 12.f})
        if (Distance(At(shot, {x, y}), back) > 0.06f) return false;
    return true;
  }

  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(StoreWindowTest, PressedThroughBuyingWithoutCoinsThenWithTheQuestionThenSelecting) {
  const GunsData& ranger = content.staticData.gunData[1];
  runtime().preferences().SetInt(SniperConstants::coins, 1000);
  PressThroughMenu(runtime(), {"MainMenuScreen/Play"}, [this](engine::SceneObject& button) { Press(button); });
  StepFrames(90);  // the bars have filled
  const Picture preview = Screenshot("store_preview.png");
  EXPECT_GT(GunPixels(preview), 100);
  EXPECT_TRUE(GunInsideTheStand(preview));
  EXPECT_NEAR(Fill("Damage"), content.staticData.gunData[0].damage / 100.f, 1e-4f);
  // The gun stays on its stand in a window of any shape (taken at once, so it
  // still shows its side), and keeps turning on it.
  const struct {
    const char* file;
    int width, height;
  } shapes[] = {{"store_preview_4x3.png", 1024, 768}, {"store_preview_phone.png", 1560, 720}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.file);
    const Picture shot = Screenshot(shape.file, shape.width, shape.height);
    EXPECT_GT(GunPixels(shot), 100);
    EXPECT_TRUE(GunInsideTheStand(shot));
  }
  StepFrames(200);
  EXPECT_TRUE(GunInsideTheStand(Screenshot("store_preview_turned.png")));

  // 1000 coins do not buy the 1500-coin gun: the notice says so and how many more are needed.
  Press("GunButton1");
  StepFrames(90);
  EXPECT_NEAR(Fill("Damage"), ranger.damage / 100.f, 1e-4f);
  EXPECT_GT(GunPixels(Screenshot("store_locked_gun.png")), 100);
  Press("BuyWithCoins");
  ASSERT_TRUE(Shown("NotEnoughCoins"));
  EXPECT_EQ(Text("NotEnoughCoins/Box/Text"), "Ranger costs 1500: you need 500 more coins.");
  const Picture notice = Screenshot("store_not_enough_coins.png");
  EXPECT_EQ(GunPixels(notice), 0) << "the gun is put away under the notice";
  for (const char* button : {"NotEnoughCoins/Box/FreeCoins", "NotEnoughCoins/Box/Ok"})
    EXPECT_LT(Distance(At(notice, Centre(button) + engine::Vec2{-120.f, 0.f}), scenes::kButtonColor), 0.03f) << button;
  Press("NotEnoughCoins/Box/Ok");
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Saved().gunsModels.count("gun_1"), 0u);

  // With the coins, the question names the gun and the price; YES buys it and selects it.
  runtime().preferences().SetInt(SniperConstants::coins, 2000);
  Press("BuyWithCoins");
  ASSERT_TRUE(Shown("ConfirmBuy"));
  EXPECT_EQ(Text("ConfirmBuy/Box/Text"), "Buy Ranger for 1500 coins?");
  const Picture question = Screenshot("store_confirm.png");
  EXPECT_EQ(GunPixels(question), 0);
  EXPECT_GT(WhitePixels(question, engine::RectTransform::Of(Store("ConfirmBuy/Box/Text")).worldRect()), 200);
  Press("ConfirmBuy/Box/Yes");
  EXPECT_FALSE(Shown("ConfirmBuy"));
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(Saved().gunsModels.count("gun_1"), 1u);
  EXPECT_EQ(Saved().selectedGun, 1);
  EXPECT_TRUE(Shown("StoreNext"));
  EXPECT_FALSE(Shown("GunButton1/Lock"));
  const Picture bought = Screenshot("store_bought.png");
  EXPECT_GT(GunPixels(bought), 100);

  // Showing the first gun again selects it; the bars follow.
  Press("GunButton0");
  StepFrames(90);
  EXPECT_EQ(Saved().selectedGun, 0);
  EXPECT_NEAR(Fill("Damage"), content.staticData.gunData[0].damage / 100.f, 1e-4f);
}

}  // namespace
