// Each rule that fails a shipped mission, met as a player meets it: the
// objective panel pressed through, the view turned by the look input, the
// zoom slider and fire pressed. The fail panel's line and the result line's
// "cause" both name the rule. The rules count time only while the player can
// act: mission 2's gunman, alerted during the cut scene, kills no sooner than
// his full aiming time after control comes back.
#include <gtest/gtest.h>

#include "app/aim_points.h"
#include "app/game_session.h"
#include "platform/engine/ui/ui.h"
#include "tests/support/fail_causes.h"
#include "ui/game_play_ui_handler.h"
#include "world/enemy_health_manager.h"

namespace {

TEST_F(FailCauseTest, EachRuleNamesItselfOnTheFailPanelAndInTheResultLine) {
  for (const FailCase& c : FailCases()) {
    SCOPED_TRACE(c.cause);
    Fail(c);
    auto* cause = Ui("LevelFailPanel/Cause").GetComponent<engine::Label>();
    ASSERT_TRUE(cause);
    EXPECT_TRUE(cause->object().activeInHierarchy());
    EXPECT_EQ(cause->text, c.line);
    const app::SessionResult result = app::CollectResult(runtime(), c.level, app::Outcome::Failed);
    EXPECT_EQ(result.cause, c.cause);
    EXPECT_NE(app::ResultLine(result).find(std::string("\"cause\":\"") + c.cause + "\""), std::string::npos);
  }
}

// The gunman of mission 2 is alerted near the end of the cut scene that
// follows the start; his run to the firing point and his 6 s of aiming count
// only once the cut scene has given control back.
TEST_F(FailCauseTest, TheKillTimerWaitsOutTheCutScene) {
  Launch(1, true);
  ASSERT_TRUE(RunUntil([] { return !GameManager::Instance()->PlayerCanAct(); }, 60 * 10));  // the cut scene
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->PlayerCanAct(); }, 60 * 20));
  const double controlBack = time().time;
  ASSERT_TRUE(RunUntil([] { return GamePlayUIHandler::Instance()->levelFailShown(); }, 60 * 30));
  EXPECT_EQ(GameManager::Instance()->failCause(), FailCause::Protected);
  EXPECT_GE(time().time - controlBack, 6.0);
  EXPECT_LT(time().time - controlBack, 8.0);
}

// While the pause panel shows, an escape's reaction time does not run.
TEST_F(FailCauseTest, APausedEscapeWaits) {
  Launch(2, true);
  EnemyHealthManager* sniper = Named("Sniper");
  ASSERT_TRUE(sniper);
  ShootAt([&] { return app::BonePoint(*sniper, engine::HumanoidBone::Head) + engine::Vec3{0.f, 20.f, 0.f}; });
  const double alerted = time().unscaledTime;
  Press(panel_button::kPause);
  StepSeconds(30.f);
  EXPECT_FALSE(GamePlayUIHandler::Instance()->levelFailShown());
  Press(panel_button::kResume);
  ASSERT_TRUE(RunUntil([] { return GamePlayUIHandler::Instance()->levelFailShown(); }, 60 * 60));
  EXPECT_EQ(GameManager::Instance()->failCause(), FailCause::Escaped);
  EXPECT_GT(time().unscaledTime - alerted, 30.0 + 8.0);  // the pause and the full reaction time
}

}  // namespace
