// The small camera and model helpers: spinning stands, chase and orthographic
// cameras, and the smooth-damped angle they rest on.
#include "platform/engine/physics/collider.h"
#include "platform/engine/render/camera.h"
#include "platform/touch_input.h"
#include "tests/support/headless_fixture.h"
#include "weapons/camera_size.h"
#include "weapons/fish_camera.h"
#include "weapons/rotate_around_gun.h"

namespace {

class CameraRigTest : public HeadlessTest {};

TEST_F(CameraRigTest, TheGunStandSpinsAtItsIdleRatePlusTheDrag) {
  // The stand turns 20 degrees a second by itself and a drag of 1 adds 50, which gives the 70.
  const struct {
    float drag;
    float degreesPerSecond;
  } cases[] = {{0.f, 20.f}, {1.f, 70.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drag);
    engine::SceneObject* model = runtime().CreateObject("model");
    model->AddComponent<RotateAroundGun>();
    StepFrames(1);
    const float yawBefore = model->transform().eulerAngles().y;
    // Thirty frames make half a second, so the second case turns 70 * 0.5 = 35 degrees. The drag
    // is set again before every step so that all of them see it.
    for (int i = 0; i < 30; ++i) {
      runtime().system<engine::TouchInput>().SetAxis("Mouse X", c.drag);
      StepFrames(1);
    }
    // Wrapping keeps the difference right when the yaw passes from 360 to 0, which works while the
    // turn stays under 180 degrees.
    const float turned = engine::WrapAngle(model->transform().eulerAngles().y - yawBefore);
    EXPECT_NEAR(turned, c.degreesPerSecond * 0.5f, 0.01f);
    model->SetActive(false);
  }
}

TEST_F(CameraRigTest, AGunShownAgainFacesItsStartingDirection) {
  engine::SceneObject* model = runtime().CreateObject("model");
  model->transform().SetEulerAngles({0.f, 40.f, 0.f});
  model->AddComponent<RotateAroundGun>();
  StepFrames(20);
  // Without this the last check would also pass for a stand that had not moved. Twenty idle frames
  // turn it about 6.7 degrees.
  ASSERT_GT(std::abs(model->transform().eulerAngles().y - 40.f), 1.f);
  model->SetActive(false);
  model->SetActive(true);
  EXPECT_NEAR(model->transform().eulerAngles().y, 40.f, 1e-3f);
}

TEST_F(CameraRigTest, CameraSizeFitsTheSceneWidthAndSurvivesAZeroWidth) {
  engine::SceneObject* object = runtime().CreateObject("camera");
  auto* camera = object->AddComponent<engine::Camera>();
  camera->orthographic = true;
  object->AddComponent<CameraSize>();
  runtime().screen().width = 1920;
  runtime().screen().height = 1080;
  StepFrames(1);
  // The size is half the view's height: 4.5 * 1920 / 1080 = 8 units to either side of the centre.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.5f);
  // The height-to-width ratio cannot be formed from a zero width, so the last good size has to
  // stay.
  runtime().screen().width = 0;
  StepFrames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.5f);
}

TEST_F(CameraRigTest, TheChaseCameraKeepsItsDistanceUnlessTheViewIsBlocked) {
  engine::SceneObject* target = runtime().CreateObject("target");
  target->transform().SetPosition({0.f, 0.f, 0.f});
  engine::SceneObject* wall = runtime().CreateObject("wall");
  wall->transform().SetPosition({0.f, 1.f, -2.f});
  wall->transform().SetLocalScale({10.f, 10.f, 0.2f});
  wall->AddComponent<engine::BoxCollider>();
  engine::SceneObject* cameraObject = runtime().CreateObject("chase");
  auto* chase = cameraObject->AddComponent<FishCamera>();
  chase->target = target;
  // The wall already stands behind the target, but the camera ignores it until its layer is in
  // lineOfSightMask below.
  StepFrames(30);
  const engine::Vec3 anchor{0.f, 1.f, 0.f};
  EXPECT_NEAR(glm::length(cameraObject->transform().position() - anchor), chase->distance, 1e-3f);
  chase->lineOfSightMask = engine::kAllLayers;
  StepFrames(1);
  EXPECT_LT(glm::length(cameraObject->transform().position() - anchor), 2.5f);
  // The pitch has settled on the target's pitch plus Angle.
  EXPECT_NEAR(cameraObject->transform().eulerAngles().x, chase->Angle, 0.1f);
}

TEST(SmoothDampAngle, GoesTheShortWayRoundAndSettles) {
  float velocity = 0.f;
  float angle = 350.f;
  angle = engine::SmoothDampAngle(angle, 10.f, velocity, 0.1f, 0.02f);
  // The short way from 350 to 10 is 20 degrees up through 360, so the angle must rise first. It
  // may settle at 370, hence the wrapping below.
  EXPECT_GT(angle, 350.f);
  for (int i = 0; i < 200; ++i) angle = engine::SmoothDampAngle(angle, 10.f, velocity, 0.1f, 0.02f);
  EXPECT_NEAR(engine::WrapAngle(angle), 10.f, 1e-3f);
  velocity = 5.f;
  // A smoothing time of zero lands on the target at once, whatever velocity was left over.
  EXPECT_EQ(engine::SmoothDampAngle(30.f, 60.f, velocity, 0.f, 0.02f), 60.f);
}

}  // namespace
