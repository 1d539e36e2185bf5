// The mission selection of the shipped menu scene, pressed through the UI
// pointer: where the row stands on entry, which level is selected, what a
// click on a locked or unlocked level does, and the selected gun's picture.
#include <filesystem>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "platform/analytics.h"
#include "platform/engine/render/resources.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "scenes/mission_selection_screen.h"
#include "tests/support/content_with_levels.h"
#include "tests/support/menu_path.h"
#include "tests/support/ui_fixture.h"
#include "ui/pulse_animation.h"

namespace {

// Opens the menu on a save made to order and walks the pointer to the mission selection. The paths
// passed to the helpers start at that screen, and level buttons are numbered from 0 while the
// label on them starts at 1.
class MissionSelectionTest : public UiTest {
 protected:
  // Opens the menu with `unlocked` levels open in the save and `gun` selected.
  void Open(int levels, int unlocked, int gun = 0) {
    content = ContentWithLevels(levels);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    // The save is edited after the managers exist, as they hold it, and before the menu scene
    // loads, so the screens find these values on their first entry.
    DataManager::Instance()->dataContainer.totalLevelsUnlocked = unlocked;
    DataManager::Instance()->dataContainer.gunsModels["gun_" + std::to_string(gun)] = {};  // owned, so the store lets the player on
    DataManager::Instance()->dataContainer.selectedGun = gun;
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
    // A frame is stepped after each click, so that one screen has given way to the next before the
    // walk goes on.
    WalkToMissionSelection(runtime(), [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }

  engine::SceneObject& Object(const std::string& path) {
    engine::Transform* found = runtime().FindObject(scenes::kMissionSelectionScreen)->transform().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found->object();
  }
  std::string Text(const std::string& path) { return Object(path).GetComponent<engine::Label>()->text; }
  std::string Status(int level) { return Text("Levels/LevelButton" + std::to_string(level) + "/Status"); }
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }

  void Press(const std::string& path) {
    engine::SceneObject& object = Object(path);
    // A hidden object fails here instead of being clicked at the place where it would stand. The
    // assertion leaves Press only; the calling test goes on.
    ASSERT_TRUE(object.activeInHierarchy()) << path << " is not shown";
    ClickAt(engine::RectTransform::Of(object).worldRect().center());
    StepFrames(1);
  }
  void PressLevel(int level) { Press("Levels/LevelButton" + std::to_string(level)); }

  // Leaves the screen and comes back, as the menu's screen switch does.
  void ReEnter() {
    engine::SceneObject* screen = runtime().FindObject(scenes::kMissionSelectionScreen);
    screen->SetActive(false);
    StepFrames(1);
    screen->SetActive(true);
    StepFrames(1);
  }

  int Selected() { return DataManager::Instance()->currentLevelSelected; }
  // Gives the newest event alone, so it has to be read before another press adds one. An empty log
  // gives an empty string, because back() may not be called on an empty list.
  std::string LastEvent() {
    const auto& records = static_cast<engine::LocalAnalytics&>(engine::Analytics(runtime())).records();
    return records.empty() ? "" : std::string(records.back()["event"]);
  }

  // Kept in the fixture because the scenes are built from it and the tests compare the labels with
  // the same texts.
  GameContent content;
};

TEST_F(MissionSelectionTest, EntryScrollsToAndSelectsTheNewestUnlockedLevel) {
  const struct {
    int levels, unlocked;
    float rowX;
    int selected;
  } cases[] = {{3, 1, -250.f, 0}, {3, 2, -250.f, 1},  // a short row sits centred
               {20, 1, -750.f, 0}, {20, 12, -2750.f, 11}, {20, 20, -4000.f, 19},  // a long row fills its window
               {3, 7, -250.f, 2}};  // a save with more levels open than the row has buttons
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.unlocked) + " unlocked");
    Relaunch();
    engine::Log::Clear();
    Open(c.levels, c.unlocked);
    EXPECT_EQ(Object("Levels").transform().localPosition().x, c.rowX);
    const std::string x = std::to_string(static_cast<int>(c.rowX));
    EXPECT_TRUE(LogContains("VF :" + x + " X Position :" + x));
    EXPECT_EQ(Selected(), c.selected);
    for (int i = 0; i < c.levels; ++i) {
      EXPECT_EQ(Text("Levels/LevelButton" + std::to_string(i) + "/Number"), std::to_string(i + 1));
      const char* status = i == c.selected ? "SELECTED" : i < c.unlocked ? "PLAY" : "LOCKED";
      EXPECT_EQ(Status(i), status) << "level " << i;
      EXPECT_EQ(Object("Levels/LevelButton" + std::to_string(i) + "/CrossHair").GetComponent<PulseAnimation>()->playing(),
                i == c.selected);
    }
    EXPECT_EQ(Text("Briefing/LevelName"), content.levels[static_cast<size_t>(c.selected)].texts.levelName);
    EXPECT_EQ(Text("Briefing/TargetDescription"), content.levels[static_cast<size_t>(c.selected)].texts.targetDescription);
    EXPECT_TRUE(Shown("PlayButton"));
    EXPECT_EQ(LastEvent(), "QV_ls_ld");
  }
}

// A locked level changes no choice and says which mission opens it; a choice of
// another open level moves the mark, so only the chosen button is marked.
TEST_F(MissionSelectionTest, ALockedLevelSaysWhatOpensItAndThePlayButtonStaysForTheChosenOne) {
  Open(4, 2);
  const auto underlined = [&](int level) { return Shown("Levels/LevelButton" + std::to_string(level) + "/Briefed"); };
  PressLevel(3);  // locked
  EXPECT_EQ(LastEvent(), "QV_user_select_level3");
  EXPECT_EQ(Text("LockedNotice"), "LOCKED: WIN MISSION 3 FIRST");
  EXPECT_EQ(Text("Briefing/LevelName"), "Mission 2");
  EXPECT_EQ(Status(3), "LOCKED");
  EXPECT_EQ(Status(1), "SELECTED");
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_EQ(Selected(), 1);

  PressLevel(0);
  EXPECT_EQ(Text("LockedNotice"), "");
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Text("Briefing/LevelName"), "Mission 1");
  EXPECT_EQ(Status(0), "SELECTED");
  EXPECT_EQ(Status(1), "PLAY");
  for (int level = 0; level < 4; ++level) EXPECT_EQ(underlined(level), level == 0) << level;

  PressLevel(2);
  EXPECT_EQ(Text("LockedNotice"), "LOCKED: WIN MISSION 2 FIRST");
  EXPECT_EQ(Selected(), 0);
  ReEnter();  // back on the newest unlocked level, ready to play
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(Text("LockedNotice"), "");
  for (int level = 0; level < 4; ++level) EXPECT_EQ(underlined(level), level == 1) << level;
  Press("PlayButton");  // the level loads behind the loading screen
  ASSERT_TRUE(RunUntil([&] { return runtime().scenes().activeSceneName() == scenes::kGamePlayScene; }, 60 * 10));
  ASSERT_NE(GameManager::Instance(), nullptr);
  EXPECT_EQ(DataManager::Instance()->currentLevelSelected, 1);
}

TEST_F(MissionSelectionTest, OnlyTheChosenButtonStaysEnlarged) {
  Open(3, 3);
  PressLevel(0);
  // The scale is animated, so the test waits 0.6 s and reads the resting values, 1.1 for the
  // chosen button and 1 for the others.
  StepSeconds(0.6f);
  const auto scale = [&](int level) { return Object("Levels/LevelButton" + std::to_string(level)).transform().localScale().x; };
  EXPECT_FLOAT_EQ(scale(0), 1.1f);
  EXPECT_FLOAT_EQ(scale(2), 1.f);
  ReEnter();  // the newest level is selected again; the one chosen before shrinks back
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(scale(0), 1.f);
  EXPECT_FLOAT_EQ(scale(2), 1.1f);
  EXPECT_FALSE(Object("Levels/LevelButton0/CrossHair").GetComponent<PulseAnimation>()->playing());
}

TEST_F(MissionSelectionTest, TheSelectedGunShowsItsPictureOrItsNameAlone) {
  Open(3, 1, 2);
  EXPECT_EQ(Text("SelectedGun/GunName"), content.staticData.gunData[2].GunName);
  EXPECT_TRUE(Shown("SelectedGun/GunImage"));
  // The path is built round the gun's index, here 2, while the log line below holds only its last
  // part.
  EXPECT_EQ(Object("SelectedGun/GunImage").GetComponent<engine::Image>()->sprite, "LevelSelectionGunsRender/2/render");
  EXPECT_TRUE(LogContains("SP :render"));

  // A content folder without the picture: the name stands alone and play goes on.
  const std::filesystem::path empty = dataFolder() / "no-pictures";
  // The resources folder exists but is empty, so it is the picture that is missing and not the
  // folder.
  std::filesystem::create_directories(empty / "resources");
  engine::Resources::Of(runtime()).SetContentFolder(empty);
  // The picture is looked up on entry, so the new folder shows its effect only after the screen
  // has been left and entered again.
  ReEnter();
  EXPECT_FALSE(Shown("SelectedGun/GunImage"));
  EXPECT_EQ(Text("SelectedGun/GunName"), content.staticData.gunData[2].GunName);
  EXPECT_TRUE(Shown("PlayButton"));
}

TEST_F(MissionSelectionTest, TheArrowsReachEveryLevelOfALongRow) {
  Open(20, 20);
  EXPECT_TRUE(Shown("EarlierLevels"));
  EXPECT_FALSE(Shown("LaterLevels"));
  for (int page = 0; page < 10 && Shown("EarlierLevels"); ++page) Press("EarlierLevels");
  EXPECT_EQ(Object("Levels").transform().localPosition().x, -750.f);  // the first level in the window's first place
  EXPECT_FALSE(Shown("EarlierLevels"));
  EXPECT_TRUE(Shown("LaterLevels"));
  PressLevel(0);
  EXPECT_EQ(Selected(), 0);
  for (int page = 0; page < 10 && Shown("LaterLevels"); ++page) Press("LaterLevels");
  EXPECT_EQ(Object("Levels").transform().localPosition().x, -4000.f);
  // Only the window's seven levels show; the rest wait beyond the arrows.
  int shown = 0;
  for (int level = 0; level < 20; ++level) shown += Shown("Levels/LevelButton" + std::to_string(level)) ? 1 : 0;
  EXPECT_EQ(shown, 7);
  EXPECT_TRUE(Shown("Levels/LevelButton19"));
  EXPECT_FALSE(Shown("Levels/LevelButton12"));
}

TEST_F(MissionSelectionTest, AShortRowHasNoArrows) {
  Open(3, 3);
  EXPECT_FALSE(Shown("EarlierLevels"));
  EXPECT_FALSE(Shown("LaterLevels"));
}

}  // namespace
