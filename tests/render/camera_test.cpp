/*
 * Checks which camera counts as the main one and which as the view camera, how points map between
 * world and screen, and how image passes follow the component that owns them. Each test makes its
 * cameras with MakeCamera in the fixture's runtime. The projection tests share one 1920 by 1080
 * screen, so the expected pixels can be worked out by hand. Fade puts its own pass on the camera
 * as it is created, and the last test then replaces, disables and destroys it.
 */
#include <gtest/gtest.h>

#include "platform/engine/render/camera.h"
#include "tests/support/expect_near.h"
#include "tests/support/headless_fixture.h"

using engine::Camera;
using engine::Vec2;
using engine::Vec3;

namespace {
const Vec2 kScreen{1920.f, 1080.f};
constexpr float kTolerance = 1e-3f;

class CameraTest : public HeadlessTest {
 protected:
  Camera* MakeCamera(const std::string& name, float depth, const std::string& tag = "Untagged") {
    engine::SceneObject* o = runtime().CreateObject(name);
    o->SetTag(tag);
    Camera* c = o->AddComponent<Camera>();
    // Set after the component exists, so the tests count on a query reading the depth as it is at
    // that moment.
    c->depth = depth;
    return c;
  }
};

// Puts the image pass of its own material on the camera of its object.
class Fade : public engine::Component {
 public:
  engine::MaterialPtr material = engine::Material::Create("Hidden/Circle");
  // Looks up the camera on its own object and uses it at once, so the Camera has to be added
  // before Fade.
  void OnCreate() override { GetComponent<Camera>()->SetImagePass(*this, material); }
};
}  // namespace

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndFallsBackToTheViewCamera) {
  EXPECT_EQ(Camera::Main(runtime()), nullptr);
  Camera* low = MakeCamera("low", -1.f);
  Camera* high = MakeCamera("high", 5.f);
  EXPECT_EQ(Camera::Main(runtime()), high) << "no camera tagged: the view camera";

  Camera* tagged = MakeCamera("player", 0.f, "MainCamera");
  Camera* taggedLater = MakeCamera("other player", 0.f, "MainCamera");
  EXPECT_EQ(Camera::Main(runtime()), tagged) << "a tagged camera wins over a deeper untagged one; ties go to the first";
  EXPECT_EQ(Camera::Main(), tagged);
  // The view camera ignores the tag and goes by depth alone: 5 beats 0 and -1.
  EXPECT_EQ(Camera::ViewCamera(runtime()), high);

  // The two tagged cameras drop out in different ways, one by its component and one by its object.
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(runtime()), taggedLater);
  taggedLater->object().SetActive(false);
  EXPECT_EQ(Camera::Main(runtime()), high) << "disabled and inactive cameras do not count";

  runtime().DestroyNow(&high->object());
  EXPECT_EQ(Camera::ViewCamera(runtime()), low);
  tagged->SetEnabled(true);
  // Lowest depth first, -1 before 0. The other tagged camera is missing because its object is
  // still inactive.
  EXPECT_EQ((Camera::DrawOrder(runtime())), (std::vector<Camera*>{low, tagged}));
}

TEST_F(CameraTest, APointStraightAheadIsTheScreenCentreAndRaysRoundTrip) {
  Camera* camera = MakeCamera("eye", 0.f);
  camera->transform().SetPosition({3.f, 2.f, -4.f});
  camera->transform().SetEulerAngles({20.f, 130.f, 0.f});
  const engine::Transform& t = camera->transform();

  // The z of a screen point is its distance ahead of the camera, here 25; a point behind gets a
  // negative z.
  ExpectNear(camera->WorldToScreen(t.position() + t.forward() * 25.f, kScreen), {960.f, 540.f, 25.f}, kTolerance);
  // Right and up in the view land right of and above the centre (y counts up from the bottom).
  const Vec3 offside = camera->WorldToScreen(t.position() + t.forward() * 10.f + t.right() + t.up(), kScreen);
  EXPECT_GT(offside.x, 960.f);
  EXPECT_GT(offside.y, 540.f);
  EXPECT_LT(camera->WorldToScreen(t.position() - t.forward() * 5.f, kScreen).z, 0.f);

  const engine::Ray centre = camera->ScreenToRay({960.f, 540.f}, kScreen);
  ExpectNear(centre.direction, t.forward(), kTolerance);
  // A ray through a point's screen position passes through the point.
  const Vec3 target = t.position() + t.forward() * 40.f - t.right() * 7.f + t.up() * 3.f;
  const Vec3 screen = camera->WorldToScreen(target, kScreen);
  const engine::Ray ray = camera->ScreenToRay({screen.x, screen.y}, kScreen);
  // With a direction of length 1 the dot product is the distance along the ray to the spot nearest
  // the target.
  const float along = glm::dot(target - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), target, 1e-2f);
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndOrthographicSizeIsHalfTheHeight) {
  Camera* camera = MakeCamera("eye", 0.f);
  camera->fieldOfView = 90.f;
  // At 90 degrees the top edge is as far up as the point is ahead.
  EXPECT_NEAR(camera->WorldToScreen({0.f, 10.f, 10.f}, kScreen).y, 1080.f, 0.5f);

  camera->orthographic = true;
  camera->orthographicSize = 4.5f;
  EXPECT_NEAR(camera->WorldToScreen({0.f, 4.5f, 30.f}, kScreen).y, 1080.f, 0.5f);
  EXPECT_NEAR(camera->WorldToScreen({-8.f, 0.f, 3.f}, kScreen).x, 0.f, 0.5f) << "4.5 × 16/9 = 8 wide each side";
  const engine::Ray ray = camera->ScreenToRay({0.f, 1080.f}, kScreen);
  ExpectNear(ray.direction, engine::kForward, kTolerance);
  // Orthographic rays run parallel, so the pixel shows in the origin: the top left corner starts 8
  // left and 4.5 up, on the near plane.
  ExpectNear(ray.origin, {-8.f, 4.5f, camera->nearPlane}, kTolerance);
}

TEST_F(CameraTest, ImagePassesCountWhileTheirOwnerIsActiveAndEnabled) {
  Camera* camera = MakeCamera("eye", 0.f);
  Fade* fade = camera->object().AddComponent<Fade>();
  ASSERT_EQ(camera->ActiveImagePasses().size(), 1u);
  EXPECT_EQ(camera->ActiveImagePasses()[0], fade->material);
  EXPECT_EQ(fade->material->GetFloat("_Radius"), 0.f);

  auto replacement = engine::Material::Create("Hidden/Circle");
  camera->SetImagePass(*fade, replacement);
  ASSERT_EQ(camera->ActiveImagePasses().size(), 1u) << "setting again replaces the owner's pass";
  EXPECT_EQ(camera->ActiveImagePasses()[0], replacement);

  fade->SetEnabled(false);
  EXPECT_TRUE(camera->ActiveImagePasses().empty());
  // Enabled again first, so that the empty list below is due to the destruction and not to the
  // disabling.
  fade->SetEnabled(true);
  runtime().DestroyNow(fade);
  EXPECT_TRUE(camera->ActiveImagePasses().empty());
}
