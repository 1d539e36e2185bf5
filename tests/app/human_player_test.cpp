// The human-limited player keeps a person's limits while it wins: it waits a
// reaction time before it acts, turns no faster than a person at 0X and
// slower through the scope, and fires only at a target it can see.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/aim_points.h"
#include "app/autopilot.h"
#include "app/human_player.h"
#include "tests/support/shooting_range.h"

namespace {

class HumanPlayerTest : public ShootingRangeTest {
 protected:
  struct Watch {
    double firstShot = -1.0;  // unscaled seconds after the level started
    float fastestShare = 0.f;  // the fastest turn of a frame, as a share of the limit then
    int frames = 0;
  };

  // Puts the enemy `yaw` degrees to the right at 40 m and watches the human
  // player until the enemy falls.
  Watch Play(float yaw, unsigned long long seed, const engine::Vec3& wall = engine::Vec3{0.f}) {
    LevelLayout& layout = content.levels[1].layout;
    CharacterContent& enemy = layout.characters.front();
    enemy.position = {40.f * std::sin(glm::radians(yaw)), 0.f, 40.f * std::cos(glm::radians(yaw))};
    content.levels[1].gameplay.totalEnemiesToDestroy = 1;
    if (wall != engine::Vec3{0.f}) layout.boxes.push_back({"Wall", wall, {3.f, 4.f, 0.5f}, 0.f, {0.5f, 0.5f, 0.5f, 1.f}});
    Open();
    runtime().AddSystem(std::make_unique<app::Autopilot>(runtime(), app::AutopilotStyle::Human, 1, seed));
    Watch watch;
    const double start = time().unscaledTime;
    engine::Vec3 lastForward = mainCamera()->transform().forward();
    const float rest = gun()->fovTemp;
    RunUntil([&] {
      ++watch.frames;
      const engine::Vec3 forward = mainCamera()->transform().forward();
      if (watch.firstShot < 0.0 && input()->isFiringBullet) watch.firstShot = time().unscaledTime - start;
      if (watch.firstShot < 0.0 && time().unscaledDeltaTime > 0.f) {
        const float turned = glm::degrees(std::acos(std::clamp(glm::dot(forward, lastForward), -1.f, 1.f)));
        const float limit = app::HumanPlayer::kTurnDegreesPerSecond * std::min(1.f, mainCamera()->fieldOfView / rest) *
                            time().unscaledDeltaTime;
        watch.fastestShare = std::max(watch.fastestShare, turned / limit);
      }
      lastForward = forward;
      return gm()->isCompleted;
    }, 60 * 40);
    return watch;
  }
};

TEST_F(HumanPlayerTest, ItReactsAndTurnsAsAPersonAndWins) {
  const Watch watch = Play(70.f, 1);
  EXPECT_TRUE(gm()->isCompleted);
  EXPECT_EQ(Health("Enemy")->m_Health, 0);
  // The reaction, a 70 degree turn at 120 a second at most, the zoom and the settling.
  EXPECT_GE(watch.firstShot, app::HumanPlayer::kReactionSeconds + 70.0 / app::HumanPlayer::kTurnDegreesPerSecond);
  // The scope's sway turns the view a little on its own; the player's turn stays within its limit.
  EXPECT_LE(watch.fastestShare, 1.1f);
}

TEST_F(HumanPlayerTest, ItDoesNotFireThroughAWall) {
  Play(0.f, 1, {0.f, 2.f, 20.f});  // a wall across the line of sight
  EXPECT_FALSE(gm()->isCompleted);
  EXPECT_FALSE(input()->isFiringBullet);
  EXPECT_GT(Health("Enemy")->m_Health, 0);
}

}  // namespace
