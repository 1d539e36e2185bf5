/*
 * Drives the player's aiming controls on a loaded range level, feeding slider values, fire presses
 * and look axes, then reading back the zoom, labels, time scale and view angles. Each test opens a
 * level first, because the helpers reach into the rig that the level provides. Slider changes show
 * in the zoom and labels at once, while fire and look input need a frame to be stepped, which the
 * fire helpers do themselves. Shots are counted through the gun's own event, so a test sees what
 * was really fired and not only what was pressed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/input/input_names.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/touch_input.h"
#include "tests/support/shooting_range.h"
#include "ui/level_one_tutorial.h"

class InputControllerTest : public ShootingRangeTest {
 protected:
  // Opening a level does not reset this, so a test that opens several levels sets it back to 0
  // after each one.
  int fired = 0;

  // Hides the base fixture's method to add the shot listener and a known aim. The listener goes on
  // after the level is open because it belongs to that level's gun.
  void Open(int level = 1) {
    ShootingRangeTest::Open(level);
    gun()->OnBulletFired.AddListener([this] { ++fired; });
    AimAt(kCrateCentre);
    StepFrames(1);  // the controller picks up the new view
  }

  engine::TouchInput& touch() { return runtime().system<engine::TouchInput>(); }
  engine::Slider& slider() { return *input()->slider; }
  std::string zoomLabel() { return input()->x2X->text; }
  std::string distanceLabel() { return input()->distance->text; }
  // Depends on the slider's current top, so the same value gives another field of view once the
  // range is changed.
  float FieldOfView(float value) { return gun()->scope.FieldOfView(value, slider().maxValue()); }
  bool scopeShown() { return input()->img->object().activeSelf(); }
  bool crosshairShown() { return input()->normal->object().activeSelf(); }
  bool fireButtonShown() { return input()->shootButton->activeSelf(); }

  void PressFire() {
    touch().Press(engine::input_names::kFire1);
    StepFrames(1);
  }
  void ReleaseFire() {
    touch().Release(engine::input_names::kFire1);
    StepFrames(1);
  }
  void TapFire() {
    PressFire();
    ReleaseFire();
  }
};

TEST_F(InputControllerTest, TheSliderSetsZoomScopeAndLabels) {
  Open();
  // Widened on both sides so that -1, 65 and a top of 70 reach the controller instead of being
  // clamped by the slider.
  slider().SetRange(-5.f, 70.f);
  const struct {
    float value;
    const char* zoom;
  } steps[] = {
      {15.f, "1X"}, {25.f, "2X"}, {50.f, "3X"}, {12.5f, "1X"},
      {50.5f, "3X"}, {65.f, "3X"}, {0.f, "0X"},
      {60.f, "3X"},  // straight from 0X to the top
      {30.f, "3X"}, {-1.f, "0X"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.value);
    slider().SetValue(s.value);
    // No frame is stepped before these checks: the label, zoom, scope and crosshair follow within
    // the slider's own event. The fire button alone is checked after a frame.
    EXPECT_EQ(zoomLabel(), s.zoom);
    const bool zoomed = s.value > 0.f;
    EXPECT_EQ(gun()->Zooming, zoomed);
    EXPECT_EQ(gun()->zoomValue, zoomed ? gun()->scope.FieldOfView(s.value, 70.f) : 1.f);
    EXPECT_EQ(scopeShown(), zoomed);
    EXPECT_EQ(crosshairShown(), !zoomed);
    StepFrames(1);
    EXPECT_EQ(fireButtonShown(), zoomed);
  }
}

TEST_F(InputControllerTest, AHigherSliderValueIsAStrongerScope) {
  Open();
  const float rest = mainCamera()->fieldOfView;
  float previous = rest;
  std::string label = "0X";
  // 55 is where the first mission's tutorial snaps the slider.
  for (const float value : {1.f, 15.f, 20.f, 25.f, 40.f, 55.f, 60.f}) {
    SCOPED_TRACE(value);
    slider().SetValue(value);
    StepFrames(120);
    const float fov = mainCamera()->fieldOfView;
    EXPECT_LT(fov, previous) << "the view narrows as the value climbs";
    // Comparing as text works because each label starts with a single digit: "0X" < "1X" < "2X" <
    // "3X".
    EXPECT_GE(zoomLabel(), label) << "and so does the label";
    previous = fov;
    label = zoomLabel();
  }
  EXPECT_EQ(label, "3X");
  EXPECT_NEAR(previous, gun()->scope.strongest, 0.05f);
  EXPECT_LT(gun()->scope.weakest, rest) << "the weakest zoom still magnifies";
}

TEST_F(InputControllerTest, TheDistanceLabelIsARangefinderToWhatTheCrosshairCovers) {
  Open();
  const engine::Vec3 eye = mainCamera()->transform().position();
  const float nearFace = kCrateCentre.z - 0.75f;  // the crate is 1.5 m on a side, square to the view
  // Distance along the line of sight to the near face, by similar triangles. With the eye at z = 0
  // and the centre at z = 100, the face is at 99.25, so the line is cut to 99.25 % of its length.
  // The label then drops the fraction of a foot: 10 m is 32.8 ft and reads "32ft".
  const float metres = glm::length(kCrateCentre - eye) * (nearFace - eye.z) / (kCrateCentre.z - eye.z);
  for (const float value : {0.f, 30.f}) {
    SCOPED_TRACE(value);
    slider().SetValue(value);
    AimAt(kCrateCentre);
    StepFrames(2);
    EXPECT_EQ(distanceLabel(), std::to_string(static_cast<int>(metres * 3.28084f)) + "ft");
  }
  AimAt(eye + engine::Vec3{0.f, 100.f, 20.f});
  StepFrames(2);
  EXPECT_EQ(distanceLabel(), "---ft") << "nothing but sky within the gun's range";
}

TEST_F(InputControllerTest, FireWithoutTheScopeDoesNothing) {
  // A level on which holding fire would slow time, so the time scale staying at 1 below shows that
  // the scope must be up for that too.
  Open(5);
  TapFire();
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(input()->isFiringBullet);
  EXPECT_FALSE(fireButtonShown());
  PressFire();
  EXPECT_EQ(time().timeScale, 1.f);
  ReleaseFire();
}

TEST_F(InputControllerTest, OneShotPerBoltCycleAndTheSliderIsIgnoredUntilTheReloadEnds) {
  Open();
  slider().SetValue(20.f);
  StepFrames(1);
  PressFire();
  EXPECT_EQ(fired, 0);  // a shot fires on release
  ReleaseFire();
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(input()->isFiringBullet);

  // Firing: neither fire nor the slider does anything.
  TapFire();
  slider().SetValue(40.f);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(zoomLabel(), "2X");
  EXPECT_EQ(gun()->zoomValue, FieldOfView(20.f));

  // Reloading after the gun's follow-up: the same, with the scope down.
  StepSeconds(0.5f);
  ASSERT_TRUE(input()->isReloading);
  EXPECT_FALSE(gun()->Zooming);
  EXPECT_FALSE(scopeShown());
  EXPECT_FALSE(crosshairShown());
  // The slider itself keeps this 10 although the gun ignores it for now; it is the value the zoom
  // takes up when the reload ends.
  slider().SetValue(10.f);
  TapFire();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(gun()->zoomValue, FieldOfView(20.f));

  // 2.2 s later the zoom follows the slider, the labels keep the last accepted value.
  StepSeconds(2.1f);
  // A little over 2.6 s after the shot, still inside the cycle of 0.5 + 2.2 = 2.7 s. The next 0.15
  // s crosses its end.
  EXPECT_TRUE(input()->isReloading);
  StepSeconds(0.15f);
  EXPECT_FALSE(input()->isReloading);
  EXPECT_FALSE(input()->isFiringBullet);
  EXPECT_TRUE(gun()->Zooming);
  EXPECT_EQ(gun()->zoomValue, FieldOfView(10.f));
  EXPECT_TRUE(scopeShown());
  EXPECT_EQ(zoomLabel(), "2X");
  TapFire();
  EXPECT_EQ(fired, 2);
}

TEST_F(InputControllerTest, HoldingFireSlowsTimeFromTheSixthLevelOn) {
  const struct {
    int level;
    float held;
  } cases[] = {{0, 1.f}, {4, 1.f}, {5, 0.15f}, {6, 0.15f}};
  // Levels count from 0, so 4 and 5 are the fifth and sixth and sit on either side of the change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Open(c.level);
    slider().SetValue(20.f);
    StepFrames(1);
    PressFire();
    EXPECT_EQ(time().timeScale, c.held);
    ReleaseFire();
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_EQ(fired, 1);
    fired = 0;
  }
  // Released with the scope down, the slow-down stays until a release with it up.
  Open(5);
  slider().SetValue(20.f);
  StepFrames(1);
  PressFire();
  slider().SetValue(0.f);
  ReleaseFire();
  // The release came at slider value 0, so it neither fired nor restored time. The tap below, with
  // the scope up again, does restore it.
  EXPECT_EQ(time().timeScale, 0.15f);
  EXPECT_EQ(fired, 0);
  slider().SetValue(20.f);
  TapFire();
  EXPECT_EQ(time().timeScale, 1.f);
}

TEST_F(InputControllerTest, ToggledSlowFireSlowsOnTheFirstReleaseAndShootsOnTheNext) {
  const struct {
    int level;
    float afterFirstTap;
    int firedAfterFirstTap;
  } cases[] = {{4, 1.f, 1}, {5, 0.15f, 0}};  // levels without slow fire shoot as ever
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Open(c.level);
    runtime().preferences().SetInt("slowFireToggle", 1);
    slider().SetValue(20.f);
    StepFrames(1);
    PressFire();
    EXPECT_EQ(time().timeScale, 1.f) << "a press alone changes nothing";
    ReleaseFire();
    EXPECT_EQ(time().timeScale, c.afterFirstTap);
    EXPECT_EQ(fired, c.firedAfterFirstTap);
    // Where the first tap already fired, a second would fall inside the bolt cycle and be ignored,
    // so only the slowed case taps again.
    if (c.firedAfterFirstTap == 0) {
      TapFire();
      EXPECT_EQ(time().timeScale, 1.f);
      EXPECT_EQ(fired, 1);
    }
    fired = 0;
  }
}

TEST_F(InputControllerTest, LookInputTurnsTheViewNextFrameAboveAThreshold) {
  const struct {
    float timeScale;
    bool turns;
  } cases[] = {{1.f, true}, {0.15f, true}, {0.06f, true}, {0.05f, false}, {0.f, false}};
  // The last two scales that differ in outcome, 0.06 and 0.05, pin the threshold: at 0.05 itself
  // the view no longer turns.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Open();
    time().timeScale = c.timeScale;
    const float yaw = controller()->lookAngles().y;
    const float pitch = controller()->lookAngles().x;
    touch().SetAxis(engine::input_names::kMouseX, 1.f);
    touch().SetAxis(engine::input_names::kMouseY, 1.f);
    EXPECT_EQ(controller()->lookAngles().y, yaw);
    StepFrames(1);
    EXPECT_EQ(controller()->lookAngles().y > yaw, c.turns);
    // Pitch falls as the view rises, so a positive vertical input must lower it.
    EXPECT_EQ(controller()->lookAngles().x < pitch, c.turns);
    const float turned = controller()->lookAngles().y;
    StepFrames(1);  // the fed value lasts one frame
    EXPECT_EQ(controller()->lookAngles().y, turned);
  }
}

TEST_F(InputControllerTest, OnTheFirstLevelTheViewAndTheFireButtonAreLeftAlone) {
  Open(0);
  // The rest relies on this flag being set for the level, so the test stops here if it is not.
  ASSERT_TRUE(input()->canNotAim);
  // The first level's tutorial drives the fire button; here the controls alone.
  runtime().FindFirst<LevelOneTutorial>()->SetEnabled(false);
  const float yaw = controller()->lookAngles().y;
  touch().SetAxis(engine::input_names::kMouseX, 1.f);
  StepFrames(1);
  EXPECT_EQ(controller()->lookAngles().y, yaw);

  slider().SetValue(20.f);
  StepFrames(1);
  EXPECT_FALSE(fireButtonShown());
  // Shown by hand to check the other direction: zooming in did not show the button, and zooming
  // out must not hide it.
  input()->shootButton->SetActive(true);
  slider().SetValue(0.f);
  StepFrames(1);
  EXPECT_TRUE(fireButtonShown());
}
