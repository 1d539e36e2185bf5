/*
 * Opens the shipped main menu and lets tests find, check and press its objects by path. The
 * constructor registers the scenes, builds the managers with local ads and then loads the menu, so
 * a test body starts with the menu open and its first card closed. Press looks its target up
 * through Find, requires it to be shown and clicks with UiTest's pointer.
 */
#include "tests/support/shipped_menu.h"

#include "core/deployment_settings.h"
#include "scenes/game_scenes.h"

const std::vector<std::string> ShippedMenuTest::kScreens = {"MainMenuScreen", "LevelSelection", "StoreSelection",
                                                            "GunUpgrade",     "DailyReward",    "Settings",
                                                            "CoinsCounter"};

ShippedMenuTest::ShippedMenuTest() : content(LoadGameContent(DefaultContentFolder())) {
  // The flag is static and outlives the fixture; without this reset a test would start with the
  // value an earlier test in the same process left.
  MainMenu::oneTimeAd = false;  // a new program run
  scenes::RegisterGameScenes(runtime(), content);
  DeploymentSettings settings;
  settings.ads = AdsMode::Local;  // the menus' tests see the placeholder cards
  scenes::BuildPersistentManagers(runtime(), content, settings);
  OpenMenu();
}

void ShippedMenuTest::OpenMenu() {
  runtime().scenes().LoadScene(scenes::kMainMenuScene);
  StepFrames(1);
  ads().CloseCard();
}

engine::SceneObject* ShippedMenuTest::Find(const std::string& path) {
  for (const char* canvasName : {"MainMenuCanvas", "GamePlayCanvas"})
    if (engine::SceneObject* canvas = runtime().FindObject(canvasName))
      if (engine::Transform* found = canvas->transform().Find(path)) return &found->object();
  return runtime().FindObject(path);
}

bool ShippedMenuTest::Shown(const std::string& path) {
  engine::SceneObject* object = Find(path);
  return object && object->activeInHierarchy();
}

void ShippedMenuTest::Press(const std::string& path) {
  engine::SceneObject* object = Find(path);
  ASSERT_NE(object, nullptr) << path;
  ASSERT_TRUE(object->activeInHierarchy()) << path << " is not shown";
  ClickAt(engine::RectTransform::Of(*object).worldRect().center());
  StepFrames(1);
}

// The names come in the order of kScreens, whatever order the screens were opened in.
std::vector<std::string> ShippedMenuTest::ShownScreens() {
  std::vector<std::string> shown;
  for (const std::string& screen : kScreens)
    if (Shown(screen)) shown.push_back(screen);
  return shown;
}

MainMenu& ShippedMenuTest::menu() { return *Find("MainMenuCanvas")->GetComponent<MainMenu>(); }

engine::LocalAdService& ShippedMenuTest::ads() { return *runtime().findSystem<engine::LocalAdService>(); }
