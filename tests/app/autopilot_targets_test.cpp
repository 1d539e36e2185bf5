#include <gtest/gtest.h>

#include <memory>

#include "app/autopilot.h"
#include "tests/support/shooting_range.h"

// The autopilot shoots an enemy who would flee before a nearer one who would not.
class AutopilotTargetsTest : public ShootingRangeTest {};

TEST_F(AutopilotTargetsTest, TheFleeingEnemyFallsFirst) {
  LevelLayout& layout = content.levels[1].layout;
  CharacterContent runner = layout.characters.front();  // the range's enemy, 15 m ahead
  runner.name = "Runner";
  runner.position = {3.f, 0.f, 30.f};
  runner.attack = AttackContent{};
  runner.attack->canReactAndRun = true;
  runner.attack->escape = {{40.f, 0.f, 60.f}};
  layout.characters.push_back(runner);
  Open();
  runtime().AddSystem(std::make_unique<app::Autopilot>(runtime(), app::AutopilotStyle::Play));
  ASSERT_TRUE(RunUntil([&] { return Health("Runner")->m_Health <= 0; }, 60 * 10));
  EXPECT_GT(Health("Enemy")->m_Health, 0);
  EXPECT_FALSE(gm()->isCompleted);
}
