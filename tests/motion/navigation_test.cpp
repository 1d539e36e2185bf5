/*
 * Exercises agents that walk over one flat navigation area while the headless fixture steps the
 * clock. A test lays the ground first, then puts an agent on or off it, and asks for a
 * destination; the walk itself happens only as time is stepped, and the tests read it back from
 * the agent's transform.
 */
#include <gtest/gtest.h>

#include "platform/engine/physics/navigation.h"
#include "tests/support/headless_fixture.h"

using engine::NavigationAgent;
using engine::NavigationArea;
using engine::Vec3;

namespace {

class NavigationTest : public HeadlessTest {
 protected:
  // 10 x 10 m of ground around the origin, 1 m deep about y = 0.
  NavigationArea* Ground() { return runtime().CreateObject("ground")->AddComponent<NavigationArea>(); }
  NavigationAgent* Agent(const Vec3& at) {
    engine::SceneObject* o = runtime().CreateObject("agent");
    o->transform().SetPosition(at);
    auto* agent = o->AddComponent<NavigationAgent>();
    agent->speed = 2.f;
    return agent;
  }
};

TEST_F(NavigationTest, AgentWalksToItsDestinationInScaledTime) {
  Ground();
  NavigationAgent* agent = Agent(Vec3(0.f));
  ASSERT_TRUE(agent->isOnNavigationArea());
  ASSERT_TRUE(agent->SetDestination({3.f, 0.f, 4.f}));  // 5 m away
  time().timeScale = 0.5f;
  StepSeconds(2.f);  // 1 s of game time
  // At 2 m/s the one scaled second covers 2 of the 5 m, so 3 m remain.
  EXPECT_NEAR(agent->remainingDistance(), 3.f, 0.05f);
  EXPECT_NEAR(engine::AngleBetween(agent->transform().forward(), glm::normalize(Vec3(3.f, 0.f, 4.f))), 0.f, 0.1f);
  // Four real seconds are two scaled ones, enough for 4 m where 3 are left, so the agent arrives
  // and drops its path.
  StepSeconds(4.f);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_NEAR(glm::length(agent->transform().position() - Vec3(3.f, 0.f, 4.f)), 0.f, 1e-4f);
}

TEST_F(NavigationTest, WalksStayOnTheAreaAndAgentsOffItRefuse) {
  Ground();
  NavigationAgent* agent = Agent(Vec3(0.f));
  ASSERT_TRUE(agent->SetDestination({20.f, 0.f, 0.f}));
  EXPECT_EQ(agent->destination(), Vec3(5.f, 0.f, 0.f)) << "the nearest walkable point";
  // The 5 m to the edge take 2.5 s at 2 m/s, so the walk is over by now.
  StepSeconds(4.f);
  EXPECT_NEAR(agent->transform().position().x, 5.f, 1e-4f);

  NavigationAgent* lost = Agent({30.f, 0.f, 0.f});
  EXPECT_FALSE(lost->isOnNavigationArea());
  EXPECT_FALSE(lost->SetDestination(Vec3(0.f)));
  StepSeconds(1.f);
  EXPECT_EQ(lost->transform().position(), Vec3(30.f, 0.f, 0.f));
}

}  // namespace
