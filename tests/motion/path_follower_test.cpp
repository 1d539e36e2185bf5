/*
 * Sends walkers along a seven-metre path of three points and compares when and where they arrive
 * with what length and speed predict. Each walker reports its arrival through an event listener
 * that writes to counters on the fixture, so the tests step time and then read those counters
 * beside the walker's transform. The counters are shared by all walkers of a test, which therefore
 * follow the path one after another.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/animator.h"
#include "platform/path_follower.h"
#include "tests/support/headless_fixture.h"

using engine::PathFollower;
using engine::Vec3;
using engine::WaypointPath;

namespace {

class PathFollowerTest : public HeadlessTest {
 protected:
  // (0,0,0) -> (0,0,3) -> (4,0,3): 7 m.
  WaypointPath* ThreePointPath() {
    auto* path = runtime().CreateObject("path")->AddComponent<WaypointPath>();
    for (const Vec3& p : {Vec3(0.f), Vec3(0.f, 0.f, 3.f), Vec3(4.f, 0.f, 3.f)}) path->AddPoint(p);
    return path;
  }
  PathFollower* Walker(const Vec3& at = Vec3(0.f)) {
    engine::SceneObject* o = runtime().CreateObject("walker");
    o->transform().SetPosition(at);
    auto* follower = o->AddComponent<PathFollower>();
    // The listener captures the fixture, not the follower, and notes the runtime's clock, which
    // runs in scaled time.
    follower->pathCompleted.AddListener([this] {
      ++completions;
      completedAt = runtime().time().time;
    });
    return follower;
  }
  static constexpr float kFrame = 1.f / 60.f;
  int completions = 0;
  double completedAt = -1.0;
};

TEST_F(PathFollowerTest, CompletesAPathInTheTimeItsLengthGivesAndSaysSoOnce) {
  WaypointPath* path = ThreePointPath();
  EXPECT_FLOAT_EQ(path->Length(), 7.f);
  PathFollower* f = Walker({9.f, 0.f, 9.f});
  f->speed = 2.f;
  f->SetPath(path);
  EXPECT_EQ(f->transform().position(), Vec3(0.f)) << "put on the first point at once";
  StepSeconds(1.f);
  // After 1 s at 2 m/s the walker is 2 m along the first leg of 3 m, still facing +Z.
  EXPECT_NEAR(f->transform().position().z, 2.f, 1e-3f);
  EXPECT_NEAR(engine::AngleBetween(f->transform().forward(), {0.f, 0.f, 1.f}), 0.f, 0.1f);
  StepSeconds(4.f);
  EXPECT_EQ(completions, 1);
  // 7 m at 2 m/s take 3.5 s. Arrival shows only on a frame, so it may be one frame off, with 1%
  // more for rounding.
  EXPECT_NEAR(completedAt, 3.5, kFrame * 1.01);
  EXPECT_NEAR(glm::length(f->transform().position() - Vec3(4.f, 0.f, 3.f)), 0.f, 1e-5f);
  EXPECT_NEAR(engine::AngleBetween(f->transform().forward(), {1.f, 0.f, 0.f}), 0.f, 0.1f);
  EXPECT_FALSE(f->isFollowing());
}

TEST_F(PathFollowerTest, PauseHoldsUntilResumeAndStopCannotBeResumed) {
  PathFollower* f = Walker();
  f->SetPath(ThreePointPath());
  StepSeconds(1.f);
  f->Pause();
  const Vec3 held = f->transform().position();
  StepSeconds(2.f);
  EXPECT_EQ(f->transform().position(), held) << "no resume of its own";
  EXPECT_TRUE(f->isPaused());
  f->Resume();
  // One second was walked before the pause, so 2.5 s of path are left and 3 s are enough.
  StepSeconds(3.f);
  EXPECT_EQ(completions, 1);
  // The clock ran on during the pause, so its 2 s are added to the 3.5 s of walking.
  EXPECT_NEAR(completedAt, 3.5 + 2.0, kFrame * 1.01);

  f->StartFollowing();
  StepSeconds(1.f);
  f->Stop();
  f->Resume();
  const Vec3 stopped = f->transform().position();
  // Five seconds outlast the 2.5 s left on the path, so a walk revived by Resume would raise the
  // count to 2.
  StepSeconds(5.f);
  EXPECT_EQ(f->transform().position(), stopped);
  EXPECT_EQ(completions, 1);
}

TEST_F(PathFollowerTest, MoveToPathWalksToTheFirstPointAndSpeedAndTimeScaleApply) {
  struct Case {
    bool moveToPath;
    float speed;
    float timeScale;
    double expected;  // seconds of scaled time to the end
  };
  const Case cases[] = {
      {true, 2.f, 1.f, (2.0 + 7.0) / 2.0},  // 2 m to the first point first
      {false, 2.f, 1.f, 7.0 / 2.0},
      {false, 4.f, 1.f, 7.0 / 4.0},
      {false, 2.f, 0.5f, 7.0 / 2.0},  // scaled time: twice as long in real time
  };
  for (const Case& c : cases) {
    time().timeScale = c.timeScale;
    // The count must return to zero, or RunUntil would stop at once on the completion of the case
    // before.
    completions = 0;
    PathFollower* f = Walker({-2.f, 0.f, 0.f});
    f->moveToPath = c.moveToPath;
    f->ChangeSpeed(c.speed);
    WaypointPath* path = ThreePointPath();
    // The clock is not reset between cases, so each time is measured from its own start.
    const double start = runtime().time().time;
    f->SetPath(path);
    if (c.moveToPath) {
      EXPECT_EQ(f->transform().position(), Vec3(-2.f, 0.f, 0.f));
    }
    RunUntil([&] { return completions > 0; });
    // One frame advances scaled time by kFrame * timeScale, so the tolerance shrinks with the time
    // scale: half a frame for 0.5.
    EXPECT_NEAR(completedAt - start, c.expected, kFrame * c.timeScale * 1.01) << c.moveToPath << " " << c.speed;
    runtime().DestroyNow(&f->object());
    runtime().DestroyNow(&path->object());
  }
}

TEST_F(PathFollowerTest, AnimationDriverSetsTheWalkingSpeedUntilDisabled) {
  PathFollower* f = Walker();
  auto* animator = f->object().AddComponent<engine::Animator>(engine::HumanoidAnimatorDefinition());
  auto* driver = f->object().AddComponent<engine::PathFollowerAnimation>();
  StepFrames(1);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
  f->SetPath(ThreePointPath());
  StepFrames(2);
  EXPECT_EQ(animator->GetFloat("Speed"), 2.f);
  f->Pause();
  StepFrames(1);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.f);
  f->Resume();
  StepFrames(1);
  // The driver last wrote 2 in the frame after Resume. Disabled before another frame runs, it gets
  // no chance to write 0 for the stopped walker.
  driver->SetEnabled(false);
  f->Stop();
  StepFrames(2);
  EXPECT_EQ(animator->GetFloat("Speed"), 2.f) << "a disabled driver leaves the animator alone";
}

}  // namespace
