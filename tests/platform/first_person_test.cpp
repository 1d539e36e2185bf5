/*
 * Drives the first-person controller and the gun handler on a small player built without a screen,
 * and checks what they do to the view and the guns. Build makes the player, a holder below it, and
 * an eye camera and guns below the holder, then steps a frame; a test calls the controller or
 * handler and reads look angles, kick, cameras or the gun's recorded calls. The switch to the
 * saved gun has to come before anything can be forwarded to a gun.
 */
#include <string>
#include <vector>

#include "platform/engine/render/camera.h"
#include "platform/first_person.h"
#include "tests/support/headless_fixture.h"

namespace {

// A gun that keeps what the handler asked of it.
class RecordingGun : public engine::FirstPersonGun {
 public:
  // Kept in call order, so comparing the whole list also catches an extra call or a swapped pair.
  std::vector<std::string> calls;
  engine::Camera* normal = nullptr;
  engine::Ref<engine::Camera> view;
  void Shoot() override { calls.push_back("Shoot"); }
  void Zoom(bool zooming) override { calls.push_back(zooming ? "Zoom on" : "Zoom off"); }
  // The cast drops the fraction, which keeps the text short: 20.f is noted as "ZoomDelta 20".
  void ZoomDelta(float fov) override { calls.push_back("ZoomDelta " + std::to_string(static_cast<int>(fov))); }
  void Reload() override { calls.push_back("Reload"); }
  // Notes the call and also switches the object, so a test can check either the request or its
  // effect.
  void SetActive(bool active) override {
    calls.push_back(active ? "Show" : "Hide");
    object().SetActive(active);
  }
  void SetNormalCamera(engine::Camera* camera) override { normal = camera; }
  engine::Camera* GunViewCamera() const override { return view.get(); }
};

class FirstPersonTest : public HeadlessTest {
 protected:
  engine::FirstPersonController* controller = nullptr;
  engine::GunHandler* handler = nullptr;
  engine::Camera* eye = nullptr;
  std::vector<RecordingGun*> guns;

  // The holder is the player's first child, which the tests rely on when they reach it through
  // FirstChild(). Guns are left inactive, so an active one later shows that the handler chose it.
  void Build(int gunCount, int selected) {
    runtime().Build([&] {
      engine::SceneObject* player = runtime().CreateObject("Player");
      engine::SceneObject* holder = runtime().CreateObject("Holder", player);
      eye = runtime().CreateObject("Eye", holder)->AddComponent<engine::Camera>();
      controller = player->AddComponent<engine::FirstPersonController>();
      handler = player->AddComponent<engine::GunHandler>();
      handler->firstPersonCamera = eye;
      // Captured by value because the handler keeps this function after Build has returned.
      handler->selectedIndexSource = [selected] { return selected; };
      for (int i = 0; i < gunCount; ++i) {
        engine::SceneObject* gunObject = runtime().CreateObject("Gun" + std::to_string(i), holder);
        auto* gun = gunObject->AddComponent<RecordingGun>();
        gun->view = runtime().CreateObject("GunView", gunObject)->AddComponent<engine::Camera>();
        gunObject->SetActive(false);
        guns.push_back(gun);
      }
    });
    StepFrames(1);
  }
  engine::Vec2 Look() const { return controller->lookAngles(); }
};

}  // namespace

TEST_F(FirstPersonTest, AimTurnsWithinTheLookLimitsAndPicksUpAnglesSetFromOutside) {
  Build(0, 0);
  controller->SetLookLimits(-10.f, 20.f, -30.f, 30.f);
  controller->lookSpeed = 1.f;
  controller->Aim({5.f, 2.f});  // right and up
  EXPECT_NEAR(Look().y, 5.f, 1e-3f);
  EXPECT_NEAR(Look().x, -2.f, 1e-3f);
  // Both sums pass a limit: yaw 5 + 100 stops at 30, and pitch -2 + 100 stops at 20.
  controller->Aim({100.f, -100.f});
  EXPECT_NEAR(Look().y, 30.f, 1e-3f);
  EXPECT_NEAR(Look().x, 20.f, 1e-3f);

  // The yaw is changed behind the controller's back. Aim has to start from the -12 found here,
  // giving -11, and not from its own earlier 30.
  controller->object().FirstChild()->transform().SetLocalEulerAngles({0.f, -12.f, 0.f});
  controller->Aim({1.f, 0.f});
  EXPECT_NEAR(Look().y, -11.f, 1e-3f);

  controller->lookBlocked = [] { return true; };
  controller->Aim({5.f, 5.f});
  EXPECT_NEAR(Look().y, -11.f, 1e-3f);
}

TEST_F(FirstPersonTest, AStunKicksTheViewUpAndLosesATwentiethOfWhatIsLeftEachFrame) {
  Build(0, 0);
  controller->Stun(10.f);
  StepFrames(1);
  // 10 * 0.95 is 9.5, and the next frame leaves 9.5 * 0.95 = 9.025.
  EXPECT_NEAR(controller->kick(), 9.5f, 1e-4f);
  StepFrames(1);
  EXPECT_NEAR(controller->kick(), 9.025f, 1e-4f);
  // The view itself looks up by the kick.
  EXPECT_NEAR(controller->object().FirstChild()->transform().forward().y, std::sin(glm::radians(9.025f)), 1e-3f);
  controller->StopAllPlayerRotation();
  EXPECT_EQ(controller->kick(), 0.f);
}

TEST_F(FirstPersonTest, TheHandlerSwitchesToTheSavedGunAndForwardsToIt) {
  Build(3, 1);
  EXPECT_EQ(guns[0]->normal, eye);  // every gun gets the first-person camera
  EXPECT_EQ(handler->currentGun(), nullptr);
  handler->Shoot();  // no current gun: nothing
  handler->SwitchGunOnLevelStart();
  ASSERT_EQ(handler->currentGun(), guns[1]);
  EXPECT_TRUE(guns[1]->object().activeSelf());
  EXPECT_FALSE(guns[0]->object().activeSelf());
  EXPECT_EQ(controller->gunCamera(), guns[1]->view.get());

  handler->Zoom(true);
  handler->AdjustZoom(20.f);
  handler->Shoot();
  handler->Reload();
  handler->HideGun();
  // No "Show" leads the list: the switch made the gun's object active without calling the gun's
  // own SetActive.
  EXPECT_EQ(guns[1]->calls, (std::vector<std::string>{"Zoom on", "ZoomDelta 20", "Shoot", "Reload", "Hide"}));
  EXPECT_TRUE(guns[0]->calls.empty());
}

TEST_F(FirstPersonTest, TheGunCameraShowsOnlyWhileAskedForAndTheGunIsVisible) {
  Build(1, 0);
  handler->SwitchGunOnLevelStart();
  engine::Camera* view = controller->gunCamera();
  ASSERT_TRUE(view);
  controller->HideGunCamera();
  EXPECT_FALSE(view->enabled());
  controller->ShowGunCamera();
  EXPECT_TRUE(view->enabled());
  controller->SetGunVisible(false);
  controller->ShowGunCamera();
  EXPECT_FALSE(view->enabled());
  controller->SetGunVisible(true);
  // Visibility alone brings the camera back, because the earlier request to show it still stands.
  EXPECT_TRUE(view->enabled());
}
