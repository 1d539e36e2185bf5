/*
 * Plays the hero scene through its real input and checks zooming, turning, shooting and the way to
 * the main menu. Slider and look input reach the rig through the input manager and the character
 * controller: the controller turns the rig, and the gun glides its view camera between a normal
 * and a zoomed pose. The gun's state passes from ZOOMED_OUT through ZOOMING_IN to ZOOMED_IN and
 * back through ZOOMING_OUT, and can reverse midway. Input takes effect on a frame, so tests feed
 * it and step before they check. The fixture's pointers belong to the scene loaded in SetUp.
 */
#include <gtest/gtest.h>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/engine/input/input.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/touch_input.h"
#include "platform/ui_focus.h"
#include "scenes/game_scenes.h"
#include "scenes/hero_scene.h"
#include "tests/support/expect_near.h"
#include "tests/support/ui_fixture.h"
#include "weapons/fps_engine_character_controller.h"
#include "weapons/fps_engine_gun.h"
#include "weapons/fps_engine_input_manager.h"
#include "weapons/fps_engine_shooter_controller.h"

using State = FPSEngineGun::GunsStates;

// The shipped hero scene among the game's scenes; the slider is pressed
// through the UI pointer and look input fed to the touch-input layer as the
// window does.
class HeroRigTest : public UiTest {
 protected:
  void SetUp() override {
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    // A failed ASSERT in SetUp keeps the test body from running, so tests can use the pointers
    // found below without checking them again.
    ASSERT_TRUE(runtime().scenes().LoadScene(scenes::kHeroScene));
    StepFrames(2);
    engine::SceneObject* rig = runtime().FindObject("HeroRig");
    ASSERT_TRUE(rig);
    character = rig->GetComponent<FPSEngineCharacterController>();
    input = rig->GetComponent<FPSEngineInputManager>();
    // These are plain pointers into the scene's objects and own nothing; loading another scene
    // leaves them stale.
    gun = rig->GetComponent<FPSEngineShooterController>()->currentGun.get();
    ASSERT_TRUE(character && input && gun);
    gunCamera = gun->gunViewCamera.get();
  }
  // Presses the zoom slider at `value` (0 to 10), bottom to top.
  void PressSlider(float value) {
    // The slider's track covers 640 units upward from 220: value 5 is pressed at 540 and value 10
    // at 860.
    const engine::Vec2 point{1800.f, 220.f + 640.f * value / 10.f};
    // Press and release come without a frame between them, so the slider has its new value at once
    // while the gun reacts on the next step.
    ui().PointerDown(Pixel(point));
    ui().PointerUp(Pixel(point));
  }
  GameContent content = LoadGameContent(DefaultContentFolder());
  void Look(float x, float y, int frames = 1) {
    auto& touch = runtime().system<engine::TouchInput>();
    for (int i = 0; i < frames; ++i) {
      // Both axes are set before every frame, so a look over several frames is applied once in
      // each, and a zero clears what an earlier call left on that axis.
      touch.SetAxis(engine::input_names::kMouseX, x);
      touch.SetAxis(engine::input_names::kMouseY, y);
      StepFrames(1);
    }
  }
  engine::Vec3 CameraLocal() const { return gunCamera->transform().localPosition(); }
  engine::Vec3 PoseLocal(const char* pose) {
    // The pose is brought into the gun's own space, where the camera's local position also lives,
    // so the two can be compared however the rig is turned.
    return gun->transform().InverseTransformPoint(runtime().FindObject(pose)->transform().position());
  }
  // Checks both cross-hairs, so a state with both or neither showing fails.
  bool ZoomedCrossHair() const { return character->zoomedCrossHair->activeSelf() && !character->normalCrossHair->activeSelf(); }
  bool NormalCrossHair() const { return !character->zoomedCrossHair->activeSelf() && character->normalCrossHair->activeSelf(); }

  FPSEngineCharacterController* character = nullptr;
  FPSEngineInputManager* input = nullptr;
  FPSEngineGun* gun = nullptr;
  engine::Camera* gunCamera = nullptr;
};

TEST_F(HeroRigTest, StartsZoomedOutWithTheGunViewOnTheNormalPose) {
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMED_OUT);
  EXPECT_EQ(gun->enemiesArray, (std::vector<std::string>{"Enemy", "Head"}));
  EXPECT_EQ(gun->civilianArray, (std::vector<std::string>{"Civilians"}));
  // CameraLocal relies on this: the camera's local position is relative to the gun only while the
  // gun is its parent.
  EXPECT_EQ(gunCamera->object().parent(), &gun->object());
  ExpectNear(CameraLocal(), PoseLocal("NormalCameraPosition"));
  EXPECT_TRUE(gunCamera->enabled());
  EXPECT_TRUE(NormalCrossHair());
  EXPECT_EQ(input->aimSlider->value(), 0.f);
}

TEST_F(HeroRigTest, ASecondZoomInDuringTheGlideIsIgnoredAndTheGlideEndsWithTheScopeView) {
  // Taken before the press, so the whole glide is timed. A restart by the second press at 0.1
  // would end it near 0.3 instead of 0.2.
  const double pressed = time().time;
  PressSlider(5.f);
  StepFrames(1);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMING_IN);
  EXPECT_TRUE(gunCamera->enabled());
  StepSeconds(0.1f);
  PressSlider(10.f);
  EXPECT_EQ(input->aimSlider->value(), 10.f);
  RunUntil([&] { return gun->gunnCurrentState != State::ZOOMING_IN; });
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMED_IN);
  EXPECT_NEAR(time().time - pressed, 0.2, 1.5 / 60.0) << "the glide was not restarted";
  ExpectNear(CameraLocal(), PoseLocal("ZoomCameraPosition"));
  // Once zoomed in, the gun's own view is switched off and the zoomed cross-hair takes its place.
  EXPECT_FALSE(gunCamera->enabled());
  EXPECT_TRUE(ZoomedCrossHair());
  EXPECT_TRUE(character->zoom);

  PressSlider(0.f);
  StepFrames(1);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMING_OUT);
  EXPECT_TRUE(gunCamera->enabled()) << "the gun view is back at the start of the zoom-out";
  EXPECT_TRUE(NormalCrossHair());
  StepSeconds(0.25f);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMED_OUT);
  ExpectNear(CameraLocal(), PoseLocal("NormalCameraPosition"));
}

TEST_F(HeroRigTest, ZoomingOutHalfwayReversesTheGlideFromWhereTheCameraIs) {
  PressSlider(5.f);
  StepSeconds(0.1f);
  ASSERT_EQ(gun->gunnCurrentState, State::ZOOMING_IN);
  const engine::Vec3 halfway = CameraLocal();
  const engine::Vec3 normal = PoseLocal("NormalCameraPosition");
  // Makes sure the camera has really left the normal pose, since the comparisons below would mean
  // little from a standing start.
  EXPECT_GT(glm::distance(halfway, normal), 0.02f);
  PressSlider(0.f);
  StepFrames(1);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMING_OUT);
  EXPECT_TRUE(gunCamera->enabled());
  EXPECT_LT(glm::distance(CameraLocal(), normal), glm::distance(halfway, normal)) << "heading back";
  EXPECT_LT(glm::distance(CameraLocal(), halfway), 0.25f * glm::distance(halfway, normal))
      << "from where it was, without a jump";
  StepSeconds(0.25f);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMED_OUT);
  ExpectNear(CameraLocal(), normal);
  EXPECT_TRUE(gunCamera->enabled());
  EXPECT_TRUE(NormalCrossHair());
}

TEST_F(HeroRigTest, TurningTheViewDuringTheGlideStillLandsTheCameraOnItsPose) {
  PressSlider(5.f);
  // Six frames at sensitivity 2 turn the rig 36 degrees while the glide is running. A glide
  // towards a point fixed in the world would end beside the pose, which turns with the rig.
  Look(3.f, 1.f, 6);
  StepSeconds(0.2f);
  ASSERT_EQ(gun->gunnCurrentState, State::ZOOMED_IN);
  ExpectNear(CameraLocal(), PoseLocal("ZoomCameraPosition"));
}

TEST_F(HeroRigTest, LookTurnsTheRigWithinItsLimitsAndTurnsBackAtOnceFromALimit) {
  engine::Transform& rig = character->transform();
  Look(5.f, 0.f);  // sensitivity 2: 10 degrees to the right
  EXPECT_FLOAT_EQ(character->rotationX, 10.f);
  ExpectNear(rig.forward(), {std::sin(glm::radians(10.f)), 0.f, std::cos(glm::radians(10.f))});

  Look(0.f, 4.f);  // 8 degrees up
  EXPECT_FLOAT_EQ(character->rotationY, 8.f);
  EXPECT_NEAR(rig.forward().y, std::sin(glm::radians(8.f)), 1e-4f);

  // This asks for 600 degrees of yaw and 1200 of pitch in total.
  Look(-5.f, -10.f, 60);  // far past both limits: yaw -60, pitch -20
  EXPECT_FLOAT_EQ(character->rotationX, -60.f);
  // The running totals must be clamped as well as the angles. If they kept the excess, the player
  // would have to drag all of it back before the view moved.
  EXPECT_FLOAT_EQ(character->rotationXtemp, -60.f);
  EXPECT_FLOAT_EQ(character->rotationY, -20.f);
  EXPECT_FLOAT_EQ(character->rotationYtemp, -20.f);
  Look(1.f, 1.f);
  // One frame of 1 at sensitivity 2 moves 2 degrees back from the limit: -60 becomes -58.
  EXPECT_FLOAT_EQ(character->rotationX, -58.f) << "nothing carried beyond the limit";
  EXPECT_FLOAT_EQ(character->rotationY, -18.f);
  // This holds the look as it was fed in, before the sensitivity is applied.
  EXPECT_EQ(character->mouseDirection, engine::Vec2(1.f, 1.f));
}

TEST_F(HeroRigTest, AYawReachingAFullTurnStartsAgainFromZero) {
  // The usual limit of 60 degrees would stop the yaw long before a full turn, so the range is
  // widened.
  character->minX = -720.f;
  character->maxX = 720.f;
  for (const float x : {90.f, -90.f}) {  // 180 degrees a frame
    SCOPED_TRACE(x);
    Look(0.f, 0.f);
    // Both values are reset together, because the next look builds on the running total.
    character->rotationX = character->rotationXtemp = 0.f;
    Look(x, 0.f);
    EXPECT_FLOAT_EQ(std::abs(character->rotationX), 180.f);
    // The second frame brings the yaw to 360 or -360, which starts again from exactly 0 in either
    // direction.
    Look(x, 0.f);
    EXPECT_EQ(character->rotationX, 0.f);
    EXPECT_EQ(character->rotationXtemp, 0.f);
  }
}

TEST_F(HeroRigTest, AtTimeScaleZeroNoLookIsReadOrRaised) {
  int raised = 0;
  input->mouseInputEvent.AddListener([&](engine::Vec2) { ++raised; });
  Look(1.f, 0.f);
  // Shows that the listener works at normal speed, so the unchanged count after the halt means
  // something.
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(input->useInput);
  const engine::Quat before = character->transform().rotation();
  time().timeScale = 0.f;
  Look(5.f, 5.f, 3);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(input->useInput);
  EXPECT_EQ(character->transform().rotation(), before);
}

TEST_F(HeroRigTest, FireIsReadButNothingIsShot) {
  auto& touch = runtime().system<engine::TouchInput>();
  touch.Press(engine::input_names::kFire1);
  StepFrames(1);
  EXPECT_TRUE(input->fireInput);
  // The gun starts with one round, so a shot would have shown here as 0.
  EXPECT_EQ(gun->currentAmmos, 1);
  touch.Release(engine::input_names::kFire1);
  StepFrames(1);
  EXPECT_FALSE(input->fireInput);
}

TEST_F(HeroRigTest, ADeactivatedControllerNoLongerLooksOrZooms) {
  character->SetEnabled(false);
  Look(5.f, 5.f);
  PressSlider(5.f);
  StepSeconds(0.3f);
  // The slider and the axes still took the input, but with the controller off nothing carries it
  // to the rig or the gun.
  EXPECT_EQ(character->rotationX, 0.f);
  EXPECT_EQ(gun->gunnCurrentState, State::ZOOMED_OUT);
  character->SetEnabled(true);
  Look(5.f, 0.f);
  // Only the new look counts: 5 * 2 = 10, with nothing saved up from the time it was off.
  EXPECT_FLOAT_EQ(character->rotationX, 10.f);
}

TEST_F(HeroRigTest, AShotCountsARoundDownAndLogsOnlyAStrikeOnATagInNeitherList) {
  engine::Transform& eye = runtime().FindObject("MainCamera")->transform();
  runtime().Build([&] {
    engine::SceneObject* crate = runtime().CreateObject("Crate");
    crate->transform().SetPosition({0.f, 1.6f, 10.f});
    crate->SetTag("Crate");
    crate->AddComponent<engine::BoxCollider>();
  });
  StepFrames(1);
  const auto aimAt = [&](float yaw) {
    // Starting from zero makes yaw an absolute direction. It is halved because the sensitivity of
    // 2 doubles it again: -50 is fed as -25.
    character->rotationX = character->rotationXtemp = 0.f;
    Look(yaw / 2.f, 0.f);
  };
  // The enemy's yaw comes from its place 5 to the left and 25 ahead, about -11.3 degrees.
  const struct {
    const char* name;
    float yaw;
    bool logged;
  } shots[] = {
      {"the crate: a tag in neither list", 0.f, true},
      {"nothing struck", -50.f, false},
      {"an enemy", std::atan2(-5.f, 25.f) * 180.f / engine::kPi, false},
  };
  for (const auto& shot : shots) {
    SCOPED_TRACE(shot.name);
    aimAt(shot.yaw);
    engine::Log::Clear();
    // Called directly, because pressing fire does not shoot in this scene.
    gun->ShotBullet({}, eye);
    EXPECT_EQ(LogContains("Collided with collider with undefined tag"), shot.logged);
    // The first shot uses the one round; the next two find 0 and leave it there.
    EXPECT_EQ(gun->currentAmmos, 0) << "never below 0";
  }
}

TEST(FPSEngineCharacterController, ClampAngleFoldsOnceThenClamps) {
  // One full turn is taken off beyond 360 either way, and only once: 725 becomes 365, not 5, while
  // -360 itself is kept. Clamping follows, so 50 within -30 to 30 gives 30.
  const struct {
    float angle, min, max, expected;
  } cases[] = {
      {-370.f, -400.f, 400.f, -10.f}, {370.f, -400.f, 400.f, 10.f},  {-360.f, -400.f, 400.f, -360.f},
      {725.f, -400.f, 400.f, 365.f},  {50.f, -30.f, 30.f, 30.f},      {-50.f, -30.f, 30.f, -30.f},
      {10.f, -30.f, 30.f, 10.f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FPSEngineCharacterController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// The scene's way on: the MENU button pressed where it is drawn, or Escape, opens the main menu.
TEST_F(HeroRigTest, TheMenuButtonOrEscapeLeadsOnToTheMainMenu) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "the MENU button");
    // Loaded again for each way out, since the first pass ends in the main menu.
    ASSERT_TRUE(runtime().scenes().LoadScene(scenes::kHeroScene));
    StepFrames(2);
    ASSERT_EQ(runtime().scenes().activeSceneName(), scenes::kHeroScene);
    if (byKey) {
      runtime().system<engine::UiFocus>();
      auto& keys = runtime().system<engine::Input>();
      keys.PressKey(engine::Key::Escape);
      // The key is held over a whole frame so that the press is seen before its release.
      StepFrames(1);
      keys.ReleaseKey(engine::Key::Escape);
    } else {
      ClickAt({200.f, 980.f});
    }
    StepFrames(2);
    EXPECT_EQ(runtime().scenes().activeSceneName(), scenes::kMainMenuScene);
  }
}
