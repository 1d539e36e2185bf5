// The action sequencer: each MoveSplineAction walks the character along the
// first path once and reports its end once; after the last action the
// sequence logs "All Task Complete" once and rests.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/base/log.h"
#include "platform/path_follower.h"
#include "tests/support/headless_fixture.h"
#include "world/move_spline_action.h"
#include "world/state_controller.h"

using engine::Vec3;

namespace {

int LogCount(const std::string& text) {
  int count = 0;
  for (const auto& entry : engine::Log::Entries())
    if (entry.message == text) ++count;
  return count;
}

class ActionSequenceTest : public HeadlessTest {
 protected:
  // A walker with a 6 m path ahead of it and one MoveSplineAction per flag.
  StateController* Walker(std::initializer_list<bool> canCallInUpdate) {
    StateController* controller = nullptr;
    runtime().Build([&] {
      auto* path = runtime().CreateObject("path")->AddComponent<engine::WaypointPath>();
      for (const Vec3& p : {Vec3(0.f, 0.f, 2.f), Vec3(0.f, 0.f, 5.f), Vec3(3.f, 0.f, 5.f)}) path->AddPoint(p);
      engine::SceneObject* walker = runtime().CreateObject("walker");
      follower = walker->AddComponent<engine::PathFollower>();
      follower->speed = 3.f;
      follower->pathCompleted.AddListener([this] { ++walks; });
      controller = walker->AddComponent<StateController>();
      for (bool everyFrame : canCallInUpdate) {
        auto action = std::make_shared<MoveSplineAction>();
        action->canCallInUpdate = everyFrame;
        controller->action.push_back(action);
      }
      controller->wayPointsReference.emplace_back(path);
      controller->pathFollower = follower;
    });
    return controller;
  }
  engine::PathFollower* follower = nullptr;
  int walks = 0;
};

TEST_F(ActionSequenceTest, EachActionWalksThePathOnceAndTheSequenceEndsOnce) {
  StateController* controller = Walker({true, true});
  EXPECT_EQ(controller->totalLengthOfTheActions, 2);
  StepFrames(1);
  EXPECT_TRUE(follower->isFollowing());
  // Walked each frame, it would restart and never reach the end; once per
  // action, it walks 2 + 6 m, then back 6 m to the start and 6 m again.
  ASSERT_TRUE(RunUntil([&] { return controller->allTasksComplete(); }, 60 * 20));
  EXPECT_EQ(walks, 2);
  EXPECT_EQ(controller->currentTask, 1);
  EXPECT_NEAR(glm::distance(controller->transform().position(), Vec3(3.f, 0.f, 5.f)), 0.f, 1e-3f);
  EXPECT_EQ(follower->pathCompleted.listenerCount(), 1u) << "only the test's own listener is left";

  StepSeconds(10.f);
  EXPECT_FALSE(follower->isFollowing()) << "the finished sequence starts nothing";
  EXPECT_EQ(walks, 2);
  EXPECT_EQ(LogCount("All Task Complete"), 1);

  controller->OnActionComplete();
  EXPECT_EQ(controller->currentTask, 1) << "the index never passes the end";
  EXPECT_EQ(LogCount("All Task Complete"), 1);
}

TEST_F(ActionSequenceTest, AnActionNotCalledInUpdateRunsOnlyWhenReachedByTheOneBefore) {
  StateController* waiting = Walker({false});
  StepSeconds(2.f);
  EXPECT_FALSE(follower->isFollowing());
  EXPECT_EQ(waiting->currentTask, 0);

  // The first action runs by the frame; its end starts the second, which is not called in update.
  StateController* chained = Walker({true, false});
  ASSERT_TRUE(RunUntil([&] { return walks == 1; }, 60 * 10));
  EXPECT_EQ(chained->currentTask, 1);
  StepSeconds(5.f);
  EXPECT_EQ(walks, 1) << "the second action, not called in update, never runs";
  EXPECT_FALSE(chained->allTasksComplete());
}

}  // namespace
