// Keyboard focus alone, through the window's input router: from the main menu
// through the store and the mission selection into the first level, its
// objective panel, a zoomed shot, the complete panel and back to the menu.
#include <gtest/gtest.h>

#include "frontend/input_router.h"
#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/engine/render/camera.h"
#include "platform/ui_focus.h"
#include "scenes/gameplay_scene.h"
#include "tests/support/shipped_gameplay.h"
#include "tests/support/shipped_menu.h"
#include "ui/game_play_ui_handler.h"

namespace {

// Drives the shipped menus and the first level with key and wheel events sent through an
// InputRouter, and checks the result in the focused widget, the screens shown, the zoom slider and
// the camera. Input takes effect as frames are stepped, so a press goes through Key, and Activate
// builds on that by tabbing until UiFocus holds the wanted button. Tests of play itself first need
// a started level: one walks there through the menus, the others load the scene through
// StartFirstLevel. Ad cards are mostly closed directly rather than by key.
class KeyboardFocusTest : public ShippedMenuTest {
 protected:
  KeyboardFocusTest() : router(runtime()) {
    router.SetView({{1920.f, 1080.f}, {1920.f, 1080.f}});
    runtime().system<engine::UiFocus>();
  }
  // Press and release fall in separate frames, so code that acts on either edge sees it; each call
  // therefore advances the game by two frames.
  void Key(engine::Key key) {
    router.KeyDown(key);
    StepFrames(1);
    router.KeyUp(key);
    StepFrames(1);
  }
  // Null for a missing object as well as for one without a Button. An empty focus is null too,
  // which is why Activate rejects a null target before comparing.
  engine::Button* ButtonAt(const std::string& path) {
    engine::SceneObject* object = Find(path);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  // Tabs to the button at `path` and presses Return; false when Tab never reaches it.
  bool Activate(const std::string& path) {
    engine::Button* target = ButtonAt(path);
    if (!target) return false;
    auto& focus = runtime().system<engine::UiFocus>();
    // Sends no Tab if the target already has the focus, and gives up after 40, which is 80 frames.
    // The loop can end either way, so the focus is checked again before Return is pressed.
    for (int i = 0; i < 40 && focus.focused() != target; ++i) Key(engine::Key::Tab);
    if (focus.focused() != target) return false;
    Key(engine::Key::Return);
    return true;
  }
  // Steps until `shown` holds, at most `frames` frames.
  bool WaitFor(const std::function<bool()>& shown, int frames = 1200) {
    // The condition is evaluated before every step and once more at the end, so one with side
    // effects, such as closing an ad card, repeats them on each poll. If it holds at once, no
    // frame is stepped.
    for (int i = 0; i < frames && !shown(); ++i) StepFrames(1);
    return shown();
  }

  // Opens the first level from the menu's scene and steps until play has started.
  void StartFirstLevel() {
    // Chosen before the scene loads; level indices start at 0.
    DataManager::Instance()->currentLevelSelected = 0;
    runtime().scenes().LoadScene(scenes::kGamePlayScene);
    // The start button may appear at either of two paths, so both are polled, and the card is
    // closed on each poll because it can come up at any frame of the wait.
    ASSERT_TRUE(WaitFor([&] {
      ads().CloseCard();
      return Shown(panel_button::kSideStart) || Shown(panel_button::kCentreStart);
    }));
    ASSERT_TRUE(Activate(Shown(panel_button::kSideStart) ? panel_button::kSideStart : panel_button::kCentreStart));
    // The instance is tested first because it can still be null while polling.
    ASSERT_TRUE(WaitFor([&] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }));
    StepFrames(30);
  }
  // True when `widget` lies below the object at `path`.
  bool Inside(const engine::Selectable* widget, const std::string& path) {
    const engine::SceneObject* root = Find(path);
    // The walk starts at the widget's own object, so a widget sitting exactly at `path` counts as
    // inside. A null widget or an unknown path gives false.
    for (const engine::SceneObject* o = widget ? &widget->object() : nullptr; o; o = o->parent())
      if (o == root) return true;
    return false;
  }

  frontend::InputRouter router;
};

TEST_F(KeyboardFocusTest, AKeyboardAlonePlaysFromTheMenuThroughALevelBackToTheMenu) {
  if (Shown("WelcomePanel")) {
    ASSERT_TRUE(Activate("WelcomePanel/Collect"));
    ASSERT_TRUE(Activate("WelcomePanel/Continue"));
  }
  ASSERT_TRUE(Activate("MainMenuScreen/Play"));
  ASSERT_TRUE(Activate("StoreSelection/StoreScreen/StoreNext"));
  ASSERT_TRUE(Activate("LevelSelection/MissionSelection/PlayButton"));

  ASSERT_TRUE(WaitFor([&] {
    ads().CloseCard();
    return Shown(panel_button::kSideStart) || Shown(panel_button::kCentreStart);
  }));
  ASSERT_TRUE(Activate(Shown(panel_button::kSideStart) ? panel_button::kSideStart : panel_button::kCentreStart));
  ASSERT_TRUE(WaitFor([&] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }));

  Key(engine::Key::E);  // zoom in
  StepFrames(60);
  Key(engine::Key::F);  // fire on release
  ASSERT_TRUE(WaitFor([&] { return Shown(panel_button::kMenu); })) << "the level is won by the keyboard's shot";

  ASSERT_TRUE(Activate(panel_button::kMenu));
  EXPECT_TRUE(WaitFor([&] {
    // With a card up each poll steps two frames, this one and WaitFor's own, so the 1200 polls can
    // cover up to 2400 frames.
    if (runtime().findSystem<engine::LocalAdService>()->card()) StepFrames(1);  // the ad card closes by itself
    return Shown("MainMenuScreen");
  }));
}

TEST_F(KeyboardFocusTest, LeftAndRightMoveTheFocusedZoomSliderByAStep) {
  // A failed ASSERT inside the helper returns only from the helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(StartFirstLevel());

  engine::Slider* zoom = nullptr;
  // The zoom slider is recognised by its wheelTarget flag, not by a path; if several had it, the
  // last found would be used.
  for (engine::Slider* s : runtime().FindAll<engine::Slider>())
    if (s->wheelTarget) zoom = s;
  ASSERT_NE(zoom, nullptr);
  auto& focus = runtime().system<engine::UiFocus>();
  for (int i = 0; i < 20 && focus.focused() != zoom; ++i) Key(engine::Key::Tab);
  ASSERT_EQ(focus.focused(), zoom) << "Tab reaches the zoom slider";
  const engine::Label* label = Find("GamePlayHUD/ZoomLevel")->GetComponent<engine::Label>();
  ASSERT_EQ(zoom->value(), 0.f);
  // One step is 60 / 20 = 3, so from 0 two presses give 6, and the Left below brings it back to 3.
  // The start value of 0 is asserted first because these sums rest on it.
  for (int i = 0; i < 2; ++i) Key(engine::Key::Right);
  EXPECT_FLOAT_EQ(zoom->value(), 6.f) << "two steps of a twentieth of 0..60";
  EXPECT_EQ(label->text, "1X") << "the scope follows the slider";
  Key(engine::Key::Left);
  EXPECT_FLOAT_EQ(zoom->value(), 3.f);
  EXPECT_EQ(focus.focused(), zoom) << "Left and Right keep the focus on the slider";
  Key(engine::Key::Up);
  EXPECT_NE(focus.focused(), zoom) << "Up leaves it";
}

TEST_F(KeyboardFocusTest, ArrowsMoveToTheNearestButtonThatWay) {
  auto& focus = runtime().system<engine::UiFocus>();
  if (Shown("WelcomePanel")) Find("WelcomePanel")->SetActive(false);
  StepFrames(1);
  ASSERT_EQ(focus.focused(), ButtonAt("MainMenuScreen/Play")) << "the screen opens on its first button";
  // Each row starts from where the one before landed, so their order matters. The repeated Down
  // into Settings shows that the focus stays put when no button lies further that way.
  const struct {
    engine::Key key;
    const char* lands;
  } moves[] = {{engine::Key::Down, "MainMenuScreen/FreeCoins"},
               {engine::Key::Down, "MainMenuScreen/Settings"}, {engine::Key::Down, "MainMenuScreen/Settings"},
               {engine::Key::Up, "MainMenuScreen/FreeCoins"}};
  for (const auto& m : moves) {
    Key(m.key);
    EXPECT_EQ(focus.focused(), ButtonAt(m.lands)) << m.lands;
  }
  Key(engine::Key::Escape);  // nothing to go back to on the main menu
  EXPECT_TRUE(Shown("MainMenuScreen"));
  // The table left the focus on FreeCoins, so one Down reaches Settings, provided the Escape above
  // did not move the focus.
  Key(engine::Key::Down);
  Key(engine::Key::Return);
  ASSERT_TRUE(Shown("Settings"));
  Key(engine::Key::Escape);
  EXPECT_TRUE(Shown("MainMenuScreen")) << "Escape presses the screen's back button";
}

TEST_F(KeyboardFocusTest, TheZoomKeysAndTheWheelZoomTheWayTheSliderDoes) {
  ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
  engine::Slider* zoom = nullptr;
  for (engine::Slider* s : runtime().FindAll<engine::Slider>())
    if (s->wheelTarget) zoom = s;
  ASSERT_NE(zoom, nullptr);
  const engine::Camera* camera = engine::Camera::Main(runtime());
  // Read before any zoom, as the baseline that the last check returns to.
  const float rest = camera->fieldOfView;
  Key(engine::Key::E);
  StepFrames(90);
  EXPECT_GT(zoom->value(), 0.f) << "E raises the slider";
  const float zoomedIn = camera->fieldOfView;
  EXPECT_LT(zoomedIn, rest) << "and narrows the view";
  router.Wheel(1.f, {640.f, 360.f});
  StepFrames(90);
  EXPECT_LT(camera->fieldOfView, zoomedIn) << "a notch up zooms further in";
  // This notch cancels the one up and Q cancels E. The slider must be back at exactly 0, while the
  // camera's field of view is allowed 0.1 of difference.
  router.Wheel(-1.f, {640.f, 360.f});
  Key(engine::Key::Q);
  StepFrames(90);
  EXPECT_EQ(zoom->value(), 0.f) << "Q and a notch down come back to no zoom";
  EXPECT_NEAR(camera->fieldOfView, rest, 0.1f);
}

TEST_F(KeyboardFocusTest, EscapePausesPlayAndResumesFromThePausePanel) {
  ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
  auto& focus = runtime().system<engine::UiFocus>();
  EXPECT_EQ(focus.focused(), nullptr) << "play shows no focus frame until a key asks for one";
  // The second round shows that resuming leaves the game able to pause again. Frames are still
  // stepped at a time scale of 0, which is how the second Escape gets handled.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Key(engine::Key::Escape);
    ASSERT_TRUE(Shown("PausePanel")) << "Escape pauses";
    EXPECT_EQ(runtime().time().timeScale, 0.f);
    EXPECT_EQ(focus.focused(), ButtonAt("PausePanel/Resume")) << "the panel opens on its first button";
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("PausePanel")) << "Escape on the pause panel resumes";
    EXPECT_EQ(runtime().time().timeScale, 1.f);
  }
}

TEST_F(KeyboardFocusTest, ShiftTabStepsBackAndEachScreenOpensOnItsFirstButton) {
  auto& focus = runtime().system<engine::UiFocus>();
  if (Shown("WelcomePanel")) {
    EXPECT_TRUE(Inside(focus.focused(), "WelcomePanel")) << "the welcome panel opens focused";
    Find("WelcomePanel")->SetActive(false);
  }
  // Hiding the panel moves the focus to the menu only once a frame has run.
  StepFrames(1);
  engine::Button* first = ButtonAt("MainMenuScreen/Play");
  ASSERT_EQ(focus.focused(), first);
  Key(engine::Key::Tab);
  engine::Selectable* second = focus.focused();
  ASSERT_NE(second, first);
  // Held with KeyDown alone, since Key would release it, and kept down over both Tabs until the
  // KeyUp below.
  router.KeyDown(engine::Key::LeftShift);
  StepFrames(1);
  Key(engine::Key::Tab);
  EXPECT_EQ(focus.focused(), first) << "Shift+Tab goes back one";
  Key(engine::Key::Tab);
  EXPECT_NE(focus.focused(), first) << "and from the first wraps round to the last";
  // Tells wrapping to the last widget from merely stepping to the second, so it needs at least
  // three focusable widgets on the menu.
  EXPECT_NE(focus.focused(), second);
  router.KeyUp(engine::Key::LeftShift);
  StepFrames(1);
  Key(engine::Key::Tab);
  EXPECT_EQ(focus.focused(), first) << "Tab alone goes on from the last to the first";

  // The focus is back on Play here, so Return opens the store.
  Key(engine::Key::Return);
  ASSERT_TRUE(WaitFor([&] {
    ads().CloseCard();
    return Shown("StoreSelection");
  }));
  StepFrames(2);
  EXPECT_TRUE(Inside(focus.focused(), "StoreSelection")) << "the store opens focused";
}

}  // namespace
