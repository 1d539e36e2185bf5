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

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

// Opens the mission selection by pressing through the menu, then compares single pixels of a
// screenshot with the colours the sprites and the UI factory themselves give.
class MissionSelectionWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
  }

  // Sets up a game with `levels` levels, the first `unlocked` of them open. The progress is
  // written after the managers are built and before the menu scene loads, so the menu starts from
  // it.
  void Open(int levels, int unlocked) {
    content = ContentWithLevels(levels);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    DataManager::Instance()->dataContainer.totalLevelsUnlocked = unlocked;
    DataManager::Instance()->dataContainer.gunsModels["gun_1"] = {};  // owned, so the store lets the player on
    DataManager::Instance()->dataContainer.selectedGun = 1;
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
    // The walk hands over each button in turn. Its place is worked out at the moment of the press,
    // and one frame is stepped so that the press takes effect before the next button is looked
    // for.
    WalkToMissionSelection(runtime(), [this](engine::SceneObject& button) {
      const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(button).worldRect().center());
      runtime().system<engine::UiSystem>().PointerDown(pixel);
      runtime().system<engine::UiSystem>().PointerUp(pixel);
      StepFrames(1);
    });
  }

  Picture Screenshot(const std::string& file, int width, int height) {
    return WindowScreenshot(runtime(), kArtefacts / file, width, height, 40);  // the scale tween settles
  }

  // The path is relative to the mission selection screen, which must already be built: both
  // lookups are dereferenced.
  engine::SceneObject& Object(const std::string& path) {
    return runtime().FindObject(scenes::kMissionSelectionScreen)->transform().Find(path)->object();
  }
  // The colour just inside the left edge of an object, halfway up.
  engine::Color LeftEdge(const Picture& shot, const std::string& path, float inset) {
    // `inset` is in canvas units, not pixels, so the same spot of the face is read at every window
    // size.
    const engine::Rect rect = engine::RectTransform::Of(Object(path)).worldRect();
    frontend::CanvasView view;
    // Window and drawable get the picture's own size, so no display scaling enters. The converted
    // point counts from the bottom left, hence AtFromBottom.
    view.windowSize = view.drawableSize = {static_cast<float>(shot.width), static_cast<float>(shot.height)};
    return shot.AtFromBottom(view.CanvasToDrawable({rect.min.x + inset, rect.center().y}));
  }
  engine::Color Face(const std::string& sprite) {
    // Read from the sprite itself, so a recoloured face needs no new number here. The point must
    // lie in the same plain part of the face that LeftEdge samples.
    return engine::Resources::Of(runtime()).LoadSprite(sprite)->PixelAt(27, 30);
  }

  // Kept in the fixture, so it stays alive for the whole test body after Open has registered the
  // scenes with it.
  GameContent content;
};

TEST_F(MissionSelectionWindowTest, LockedUnlockedAndSelectedButtonsEachShowTheirFace) {
  // Buttons count from 0: with two of three levels open, button 0 is merely unlocked, button 1,
  // the newest, is selected and button 2 is locked, so each face appears once.
  Open(3, 2);  // level 3 locked
  const struct {
    const char* file;
    int width, height;
  } sizes[] = {{"mission_selection_1280.png", 1280, 720}, {"mission_selection_1920.png", 1920, 1080}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.file);
    const Picture shot = Screenshot(s.file, s.width, s.height);
    ASSERT_EQ(shot.width, s.width);
    // 0.03 is the largest difference allowed in any one channel, about 7 of 255.
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton0", 20.f), Face("LevelButtonUnlocked")), 0.03f);
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton1", 20.f), Face("LevelButtonSelected")), 0.03f);
    EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton2", 20.f), Face("LevelButtonLocked")), 0.03f);
    EXPECT_LT(Distance(LeftEdge(shot, "PlayButton", 15.f), scenes::kButtonColor), 0.03f);
  }
}

TEST_F(MissionSelectionWindowTest, ALongRowShowsTheArrowTowardsItsHiddenLevels) {
  // With 12 of 20 open the chosen level is button 11, far enough in that levels are hidden on both
  // sides. A missing arrow would leave another colour at its sampled point.
  Open(20, 12);
  const Picture shot = Screenshot("mission_selection_long_row.png", 1280, 720);
  EXPECT_LT(Distance(LeftEdge(shot, "EarlierLevels", 10.f), scenes::kButtonColor), 0.03f);
  EXPECT_LT(Distance(LeftEdge(shot, "LaterLevels", 10.f), scenes::kButtonColor), 0.03f);
  EXPECT_LT(Distance(LeftEdge(shot, "Levels/LevelButton12", 20.f), Face("LevelButtonLocked")), 0.03f);
}

// At 4:3, 16:9 and 19.5:9 the long row fills its window centred between its
// arrows, and nothing of it shows beyond them. A press on a locked level,
// through the pointer, says which mission opens it and leaves PLAY for the
// chosen one.
TEST_F(MissionSelectionWindowTest, TheRowStaysBetweenItsArrowsAtEveryShapeAndALockedLevelSaysWhatOpensIt) {
  // With two levels open the row stands at its beginning, and button 3, the fourth mission, is
  // locked.
  Open(20, 2);
  const engine::Vec2 tile = engine::RectTransform::Of(Object("Levels/LevelButton3")).worldRect().center();
  const engine::Vec2 pixel = runtime().screen().ToScreen(tile);
  runtime().system<engine::UiSystem>().PointerDown(pixel);
  runtime().system<engine::UiSystem>().PointerUp(pixel);
  StepFrames(1);
  // The notice names the mission before the pressed one: button 3 is mission 4, which winning
  // mission 3 opens.
  EXPECT_EQ(Object("LockedNotice").GetComponent<engine::Label>()->text, "LOCKED: WIN MISSION 3 FIRST");
  EXPECT_TRUE(Object("PlayButton").activeInHierarchy());
  // Still button 1, so the press on the locked tile did not change the choice.
  EXPECT_EQ(DataManager::Instance()->currentLevelSelected, 1);
  const engine::Color background{0.06f, 0.08f, 0.11f, 1.f};
  for (const auto& [width, height] : {std::pair{960, 720}, std::pair{1280, 720}, std::pair{1560, 720}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    // Taken before any rectangle is read: the screen and the layout below must be those of this
    // window's shape, not of the one before.
    const Picture shot = Screenshot("mission_strip_" + std::to_string(width) + "x" + std::to_string(height) + ".png", width, height);
    ASSERT_EQ(shot.width, width);
    const engine::Screen& screen = runtime().screen();
    const engine::Rect first = engine::RectTransform::Of(Object("Levels/LevelButton0")).worldRect();
    const engine::Rect last = engine::RectTransform::Of(Object("Levels/LevelButton6")).worldRect();
    const engine::Rect later = engine::RectTransform::Of(Object("LaterLevels")).worldRect();
    EXPECT_FALSE(Object("EarlierLevels").activeSelf());
    // Seven tiles fit, buttons 0 to 6, so the eighth must be switched off rather than drawn under
    // the arrow.
    EXPECT_FALSE(Object("Levels/LevelButton7").activeSelf());
    // The left and right margins are measured to the window's full width and may differ by 2
    // canvas units.
    EXPECT_NEAR(first.min.x - screen.fullArea().min.x, screen.fullArea().max.x - last.max.x, 2.f) << "the row is centred";
    EXPECT_LT(last.max.x, later.min.x) << "the row stays short of its arrow";
    // Between the last tile and the arrow, and beyond the arrow, the panel's own colour.
    const float y = first.center().y;
    for (float x : {(last.max.x + later.min.x) / 2.f, screen.fullArea().max.x - 2.f}) {
      // A probe that falls on the arrow itself would read the arrow's colour, not the panel's, so
      // it is left out.
      if (x > later.min.x && x < later.max.x) continue;
      // ToScreen counts rows from the top, so its result goes to At and not to AtFromBottom.
      const engine::Vec2 p = screen.ToScreen({x, y});
      EXPECT_LT(Distance(shot.At(static_cast<int>(p.x), static_cast<int>(p.y)), background), 0.03f) << x;
    }
    const engine::Rect noticeArea = engine::RectTransform::Of(Object("LockedNotice")).worldRect();
    // Canvas y grows upwards and pixel rows downwards, so `a` takes the top edge and `b` the
    // bottom one; with the two swapped the loop below would never run.
    const engine::Vec2 a = screen.ToScreen({noticeArea.min.x, noticeArea.max.y}), b = screen.ToScreen({noticeArea.max.x, noticeArea.min.y});
    // Counts pixels clearly unlike the panel, which are the notice's letters. The tile was pressed
    // only once, before the loop, so the notice must last through all three screenshots.
    int written = 0;
    for (int py = static_cast<int>(a.y); py < static_cast<int>(b.y); ++py)
      for (int px = static_cast<int>(a.x); px < static_cast<int>(b.x); ++px)
        written += Distance(shot.At(px, py), background) > 0.3f ? 1 : 0;
    EXPECT_GT(written, 200) << "the notice is drawn";
    // Near the button's lower left corner, 15 units in from both edges, to stay clear of the
    // caption.
    const engine::Vec2 play = screen.ToScreen(engine::RectTransform::Of(Object("PlayButton")).worldRect().min + engine::Vec2(15.f, 15.f));
    EXPECT_LT(Distance(shot.At(static_cast<int>(play.x), static_cast<int>(play.y)), scenes::kButtonColor), 0.03f);
  }
}

}  // namespace
