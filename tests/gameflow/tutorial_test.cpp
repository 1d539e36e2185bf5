// The first level's tutorial, the tips line and the caution overlay.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/shipped_gameplay.h"
#include "tests/support/ui_fixture.h"
#include "ui/game_play_tip_handler.h"
#include "ui/level_one_tutorial.h"
#include "ui/tips_script.h"
#include "platform/engine/input/input_names.h"
#include "platform/first_person.h"
#include "platform/input_feed.h"
#include "world/attack_player_script.h"

namespace {

// Sets up the tutorial component alone, with a slider, fire button and hint made by hand, so its
// rules can be checked without a level, a gun or a HUD around it.
class LevelOneTutorialTest : public UiTest {
 protected:
  LevelOneTutorialTest() {
    engine::SceneObject* canvas = NewCanvas();
    slider = NewWidget<engine::Slider>(canvas, "Slider", {0.f, 0.f}, {90.f, 600.f});
    // The range has to hold both the threshold of 20 and the 55 the tutorial moves the slider to.
    slider->SetRange(0.f, 60.f);
    shoot = NewRect(canvas, "Fire", {300.f, 0.f}, {200.f, 200.f});
    hint = NewRect(canvas, "Hint", {300.f, 200.f}, {300.f, 80.f});
    tutorial = runtime().CreateObject("Tutorial")->AddComponent<LevelOneTutorial>();
    tutorial->sliderValue = slider;
    tutorial->sliderObject = &slider->object();
    tutorial->shootButton = shoot;
    tutorial->shootButtonTutorial = hint;
  }
  // Sums up which controls are switched on as one string, so that a step can compare all three at
  // once: fire button and hint on with the slider off gives "fire hint".
  std::string Controls() {
    std::string shown;
    if (slider->object().activeSelf()) shown += "slider";
    if (shoot->activeSelf()) shown += shown.empty() ? "fire" : " fire";
    if (hint->activeSelf()) shown += " hint";
    return shown.empty() ? "none" : shown;
  }

  engine::Slider* slider = nullptr;
  engine::SceneObject* shoot = nullptr;
  engine::SceneObject* hint = nullptr;
  LevelOneTutorial* tutorial = nullptr;
};

TEST_F(LevelOneTutorialTest, TheSliderGivesWayToTheFireButtonOncePastTwentyAndComesBackWhenTheZoomIsReset) {
  shoot->SetActive(false);
  hint->SetActive(false);
  // 30 is already past the threshold, so only the missing level start can keep the tutorial from
  // acting.
  slider->SetValue(30.f);
  StepFrames(2);
  EXPECT_EQ(slider->value(), 30.f) << "before the level starts nothing changes";
  EXPECT_EQ(Controls(), "slider");

  tutorial->OnStartLevel();
  // The steps run in order on one tutorial, and each starts from the state the step before left.
  // The paused and resumed steps need the switch made just past 20.
  const struct {
    const char* what;
    float value, timeScale;
    const char* controls;
    float valueAfter;
    bool sliderTakesThePointer;
  } steps[] = {
      {"no zoom", 0.f, 1.f, "slider", 0.f, true},
      {"zooming in", 10.f, 1.f, "slider", 10.f, true},
      {"exactly 20", 20.f, 1.f, "slider", 20.f, true},
      {"just past 20", 20.01f, 1.f, "fire hint", 55.f, false},
      {"paused", 55.f, 0.f, "none", 55.f, false},
      {"resumed", 55.f, 1.f, "fire hint", 55.f, false},
      {"zoom reset by a cut scene", 0.f, 1.f, "slider", 0.f, true},
  };
  // Each step sets the value and the time scale, then gives the tutorial a single frame to react.
  // At exactly 20 nothing moves; at 20.01 the slider jumps to 55 and gives way.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    slider->SetValue(s.value);
    time().timeScale = s.timeScale;
    StepFrames(1);
    EXPECT_EQ(Controls(), s.controls);
    EXPECT_EQ(slider->value(), s.valueAfter);
    // Once it has given way the slider stays closed to the pointer, also through the pause, until
    // the zoom is back at 0.
    EXPECT_EQ(slider->interactable, s.sliderTakesThePointer);
  }
}

class TipsTest : public UiTest {};

TEST_F(TipsTest, ATipIsDrawnFromTheListAndAnEmptyListShowsNothing) {
  const struct {
    const char* what;
    std::vector<std::string> tips;
    std::set<std::string> seen;  // over eight launches
  } cases[] = {
      {"one tip", {"Only"}, {"Only"}},
      {"no tips", {}, {""}},
      {"three tips", {"A", "B", "C"}, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      // Each launch gets its own seed, so the draws can differ, yet the fixed seeds 1 to 8 make
      // every run of the test see the same tips.
      Relaunch(seed);
      auto* label = runtime().CreateObject("Tip")->AddComponent<engine::Label>();
      // Text that is in none of the lists: if the script left the label alone, this would turn up
      // among the seen tips. An empty list has to clear it to "".
      label->text = "placeholder";
      auto* script = label->object().AddComponent<TipsScript>();
      // The list and the label are handed over before the first frame, in which the script draws
      // its tip.
      script->tips = c.tips;
      script->tipsText = label;
      StepFrames(1);
      seen.insert(label->text);
    }
    EXPECT_EQ(seen, c.seen);
  }
}

class FirstLevelTest : public ShippedGameplayTest {
 protected:
  // Holds the pointer down on `path` for a few frames, then lets go.
  void Hold(const std::string& path) {
    // The rectangle is in canvas units while the pointer works in screen pixels, so the centre is
    // converted first.
    const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(Ui(path)).worldRect().center());
    auto& pointer = runtime().system<engine::UiSystem>();
    pointer.PointerDown(pixel);
    // The press lasts over several frames, so code that looks at the button once a frame sees it
    // held.
    StepFrames(3);
    pointer.PointerUp(pixel);
    StepFrames(1);
  }
  // Presses the zoom slider where its value is `value`.
  void PressSliderAt(float value) {
    engine::SceneObject& object = Ui("GamePlayHUD/ZoomSlider");
    auto* slider = object.GetComponent<engine::Slider>();
    const engine::Rect area = engine::RectTransform::Of(object).worldRect();
    // The share of the range that lies below the value: on a slider from 0 to 60, a value of 30
    // gives 0.5, the middle.
    const float t = (value - slider->minValue()) / (slider->maxValue() - slider->minValue());
    // The slider stands upright with its lowest value at the bottom edge, so only the height of
    // the press depends on the value.
    const engine::Vec2 pixel = runtime().screen().ToScreen({area.center().x, area.min.y + t * area.size().y});
    auto& pointer = runtime().system<engine::UiSystem>();
    // Press and release come without a frame between them, which makes this a tap and not a drag.
    pointer.PointerDown(pixel);
    pointer.PointerUp(pixel);
    StepFrames(1);
  }
};

TEST_F(FirstLevelTest, IsWonThroughThePointerAloneAsTheTutorialLeads) {
  Open(0);
  Press(panel_button::kSideStart);
  StepSeconds(0.5f);
  EXPECT_TRUE(Ui("GamePlayHUD/ZoomSlider").activeInHierarchy());
  EXPECT_FALSE(Ui("GamePlayHUD/TouchRig/FireButton").activeInHierarchy());

  // 30 is past the tutorial's threshold of 20, so the slider gives way to the fire button, which
  // the next step needs.
  PressSliderAt(30.f);
  EXPECT_FALSE(Ui("GamePlayHUD/ZoomSlider").activeInHierarchy());
  EXPECT_TRUE(Ui("GamePlayHUD/TouchRig/FireHint").activeInHierarchy());
  Hold("GamePlayHUD/TouchRig/FireButton");
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->isCompleted; }, 60 * 10));
  EXPECT_EQ(GameManager::Instance()->currentRemaingEnemies, 0);
  // Waited for separately, since the panel comes up some time after the win.
  ASSERT_TRUE(RunUntil([&] { return Ui("LevelCompletePanel").activeInHierarchy(); }, 60 * 10));
}

// The first level's smuggler holds his fire until the player's first shot.
TEST_F(FirstLevelTest, TheSmugglerHoldsFireUntilThePlayersFirstShot) {
  Open(0);
  auto* smuggler = runtime().FindObject("Level_0")->transform().Find("Smuggler")->object().GetComponent<AttackPlayerScript>();
  ASSERT_NE(smuggler, nullptr);
  Press(panel_button::kSideStart);
  StepSeconds(3.f);
  // Three seconds without a shot from the player must leave him idle; the same smuggler fires
  // within 1.4 seconds once alerted.
  EXPECT_FALSE(smuggler->alreadyInAction);
  EXPECT_EQ(smuggler->shotsFired(), 0);

  // A shot into the sky, past him, alerts him.
  PressSliderAt(30.f);
  // A negative angle about x tilts the camera upwards, here by 40 degrees.
  runtime().FindFirst<engine::FirstPersonController>()->object().FirstChild()->transform().SetLocalEulerAngles({-40.f, 0.f, 0.f});
  Hold("GamePlayHUD/TouchRig/FireButton");
  StepSeconds(1.4f);
  EXPECT_TRUE(smuggler->alreadyInAction);
  EXPECT_GT(smuggler->shotsFired(), 0);
  // Shows that the shot missed: hitting him would have won the level, so it was the shot itself
  // that alerted him.
  EXPECT_FALSE(GameManager::Instance()->isCompleted);
}

TEST_F(FirstLevelTest, HintsPointAtTheSliderThenTheFireButtonAndTheFirstDragSaysTheViewIsFixed) {
  Open(0);
  Press(panel_button::kSideStart);
  StepSeconds(0.5f);
  EXPECT_TRUE(Ui("GamePlayHUD/SliderHint").activeInHierarchy());
  EXPECT_FALSE(Ui("GamePlayHUD/FixedViewNotice").activeInHierarchy());

  // A drag on the view: the notice shows once, for a few seconds.
  auto& feed = runtime().system<engine::InputFeed>();
  // The same drag twice: round 0 has to bring up the notice, round 1 must not.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    feed.AddAxis(engine::input_names::kMouseX, 5.f);
    StepFrames(2);
    EXPECT_EQ(Ui("GamePlayHUD/FixedViewNotice").activeInHierarchy(), round == 0);
    // Waits just beyond the notice's own time, so it is gone before the next round and cannot be
    // mistaken for a second showing.
    StepSeconds(LevelOneTutorial::kNoticeSeconds + 0.2f);
    EXPECT_FALSE(Ui("GamePlayHUD/FixedViewNotice").activeInHierarchy());
  }

  PressSliderAt(30.f);
  StepFrames(1);
  EXPECT_FALSE(Ui("GamePlayHUD/SliderHint").activeInHierarchy());
  EXPECT_TRUE(Ui("GamePlayHUD/TouchRig/FireHint").activeInHierarchy());
  EXPECT_TRUE(Ui("GamePlayHUD/TouchRig/FireHint/Arrow").activeInHierarchy()) << "a drawn arrow";
  EXPECT_EQ(Ui("GamePlayHUD/TouchRig/FireHint/Text").GetComponent<engine::Label>()->text, "TAP FIRE TO SHOOT");
}

TEST_F(FirstLevelTest, TheCautionOverlayLeavesTheControlsFreeAndItsButtonClosesIt) {
  Launch(2, true);
  GamePlayTipHandler::Instance()->ShowCautionScreen("ATTENTION", "TAKE A HEADSHOT");
  StepFrames(1);
  ASSERT_TRUE(Ui("GamePlayHUD/CautionOverlay").activeInHierarchy());
  // The overlay is still open here, so the slider can only move if the overlay lets the pointer
  // through.
  PressSliderAt(20.f);
  EXPECT_GT(Ui("GamePlayHUD/ZoomSlider").GetComponent<engine::Slider>()->value(), 0.f);
  Press("GamePlayHUD/CautionOverlay/Close");
  EXPECT_FALSE(Ui("GamePlayHUD/CautionOverlay").activeInHierarchy());
}

}  // namespace
