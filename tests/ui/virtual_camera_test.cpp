#include "platform/virtual_camera.h"
#include "tests/support/expect_near.h"
#include "tests/support/headless_fixture.h"

using engine::CameraBrain;
using engine::Vec3;
using engine::VirtualCamera;

namespace {
class VirtualCameraTest : public HeadlessTest {
 protected:
  VirtualCamera* NewCamera(const char* name, int priority, Vec3 position, float fov = 60.f) {
    engine::SceneObject* o = runtime().CreateObject(name);
    o->transform().SetPosition(position);
    auto* c = o->AddComponent<VirtualCamera>();
    c->SetPriority(priority);
    c->fieldOfView = fov;
    return c;
  }
  CameraBrain* brain = runtime().CreateObject("main camera")->AddComponent<CameraBrain>();
};
}  // namespace

TEST_F(VirtualCameraTest, TheBrainShowsTheHighestPriorityActiveCamera) {
  VirtualCamera* wide = NewCamera("wide", 10, {0, 10, 0}, 70.f);
  VirtualCamera* close = NewCamera("close", 20, {1, 2, 3}, 30.f);
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), close);
  ExpectNear(brain->transform().position(), {1, 2, 3});
  EXPECT_FLOAT_EQ(brain->fieldOfView, 30.f);

  // Disabled or inactive cameras do not count; on equal priority the latest one wins.
  close->SetEnabled(false);
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), wide);
  EXPECT_FLOAT_EQ(brain->fieldOfView, 70.f);
  close->SetEnabled(true);
  close->object().SetActive(false);
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), wide);
  VirtualCamera* other = NewCamera("other", 10, {5, 5, 5});
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), other);
  wide->SetPriority(10);  // given its priority again: the latest once more
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), wide);
}

TEST_F(VirtualCameraTest, ALiveCameraFollowsAndLooksAtItsTargets) {
  engine::SceneObject* bullet = runtime().CreateObject("bullet");
  engine::SceneObject* victim = runtime().CreateObject("victim");
  victim->transform().SetPosition({0, 0, 50});
  VirtualCamera* chase = NewCamera("chase", 10, {0, 0, 0});
  chase->follow = bullet;
  chase->lookAt = bullet;
  chase->followOffset = {0, 1, -3};
  chase->offsetInTargetFrame = true;
  bullet->transform().SetPosition({0, 0, 10});
  bullet->transform().SetRotation(engine::FromEuler({0, 90, 0}));  // flying along +x
  StepFrames(1);
  // Behind the bullet in its own frame (-x), a metre up, facing it.
  ExpectNear(brain->transform().position(), {-3, 1, 10});
  ExpectNear(brain->transform().forward(), glm::normalize(Vec3(3, -1, 0)));

  // Looking at the victim and following nothing: it stays where it is and turns.
  chase->lookAt = victim;
  chase->follow.reset();
  StepFrames(1);
  ExpectNear(brain->transform().position(), {-3, 1, 10});
  ExpectNear(brain->transform().forward(), glm::normalize(Vec3(3, -1, 40)));

  // A destroyed target leaves the camera where it was.
  runtime().DestroyNow(victim);
  StepFrames(1);
  ExpectNear(brain->transform().position(), {-3, 1, 10});
}

TEST_F(VirtualCameraTest, ABrainBlendsToANewLiveCameraOverItsBlendTime) {
  brain->blendSeconds = 1.f;
  NewCamera("a", 10, {0, 0, 0}, 60.f);
  StepFrames(1);
  ExpectNear(brain->transform().position(), {0, 0, 0});  // the first camera is a cut
  NewCamera("b", 20, {10, 0, 0}, 20.f);
  time().timeScale = 0.f;  // the blend runs on real time
  StepSeconds(0.5f);
  EXPECT_TRUE(brain->blending());
  EXPECT_NEAR(brain->transform().position().x, 5.f, 0.3f);
  EXPECT_NEAR(brain->fieldOfView, 40.f, 1.5f);
  StepSeconds(0.6f);
  EXPECT_FALSE(brain->blending());
  ExpectNear(brain->transform().position(), {10, 0, 0});
  EXPECT_FLOAT_EQ(brain->fieldOfView, 20.f);
}
