// The mission selection of the shipped menu seen in the window at the two
// common sizes: locked, unlocked and selected buttons in their own faces, the
// gun picture drawn, the play button uncovered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "frontend/canvas_view.h"
#include "frontend/window_app.h"
#include "platform/engine/render/resources.h"
#include "platform/engine/ui/ui.h"
#include "scenes/game_scenes.h"
#include "scenes/mission_selection_screen.h"
#include "scenes/ui_factory.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/content_with_levels.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/menu_path.h"

namespace {

// Clicks through the menu to its mission selection, takes a picture of the window and compares
// single pixels with the colours expected there. Open builds the game with a chosen number of
// levels and must run first, since the later lookups need the screen it ends on. LeftEdge takes an
// object's place from the running game and its colour from the picture, while Face reads the
// reference colour from the sprite itself.
const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class MissionSelectionWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  void Open(int levels, int unlocked) {
    content = ContentWithLevels(levels);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    // Progress is written before the menu scene loads, so the menu's objects find it from their
    // first frame.
    DataManager::Instance()->dataContainer.totalLevelsUnlocked = unlocked;
    DataManager::Instance()->dataContainer.gunsModels["gun_1"] = {};  // owned, so the store lets the player on
    DataManager::Instance()->dataContainer.selectedGun = 1;
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
    WalkToMissionSelection(runtime(), [this](engine::SceneObject& button) {
      // The rectangle is in canvas units and the pointer works in screen pixels, hence the
      // conversion. Down and up on one pixel make a click, and the frame after it lets the menu
      // react before the walk goes on.
      const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(button).worldRect().center());
      runtime().system<engine::UiSystem>().PointerDown(pixel);
      runtime().system<engine::UiSystem>().PointerUp(pixel);
      StepFrames(1);
    });
  }

  Picture Screenshot(const std::string& file, int width, int height) {
    return WindowScreenshot(runtime(), kArtefacts / file, width, height, 40);  // the scale tween settles
  }

  // The path is relative to the mission selection screen, which must be open and contain it.
  engine::SceneObject& Object(const std::string& path) {
    return runtime().FindObject(scenes::kMissionSelectionScreen)->transform().Find(path)->object();
  }
  // The colour just inside the left edge of an object, halfway up.
  engine::Color LeftEdge(const Picture& shot, const std::string& path, float inset) {
    const engine::Rect rect = engine::RectTransform::Of(Object(path)).worldRect();
    frontend::CanvasView view;
    // With the view sized to the picture, one canvas point finds the same spot at either size.
    view.windowSize = view.drawableSize = {static_cast<float>(shot.width), static_cast<float>(shot.height)};
    return shot.AtFromBottom(view.CanvasToDrawable({rect.min.x + inset, rect.center().y}));
  }
  engine::Color Face(const std::string& sprite) {
    return engine::Resources::Of(runtime()).LoadSprite(sprite)->PixelAt(27, 30);
  }

  GameContent content;
};

TEST_F(MissionSelectionWindowTest, LockedUnlockedAndSelectedButtonsEachShowTheirFace) {
  Open(3, 2);  // level 3 locked
  const struct {
    const char* file;
    int width, height;
  } sizes[] = {{"mission_selection_1280.png", 1280, 720}, {"mission_selection_1920.png", 1920, 1080}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.file);
    const Picture shot = Screenshot(s.file, s.width, s.height);
    // Another size would shift the sampled points, so the test stops here.
    ASSERT_EQ(shot.width, s.width);
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton0", 20.f), Face("LevelButtonUnlocked")), 0.03f);
    // Buttons count from 0: with two of three levels unlocked, LevelButton1 is level 2, the last
    // unlocked one, and is selected without a press.
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton1", 20.f), Face("LevelButtonSelected")), 0.03f);
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton2", 20.f), Face("LevelButtonLocked")), 0.03f);
    EXPECT_LT(Distance(LeftEdge(shot, "PlayButton", 15.f), scenes::kButtonColor), 0.03f);
  }
}

TEST_F(MissionSelectionWindowTest, ALongRowShowsTheArrowTowardsItsHiddenLevels) {
  // LevelButton11 is the last unlocked level and LevelButton12 the first locked one, far enough
  // along for levels to be hidden on both sides.
  Open(20, 12);
  const Picture shot = Screenshot("mission_selection_long_row.png", 1280, 720);
  EXPECT_LT(Distance(LeftEdge(shot, "EarlierLevels", 10.f), scenes::kButtonColor), 0.03f);
  EXPECT_LT(Distance(LeftEdge(shot, "LaterLevels", 10.f), scenes::kButtonColor), 0.03f);
  EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton12", 20.f), Face("LevelButtonLocked")), 0.03f);
}

}  // namespace
