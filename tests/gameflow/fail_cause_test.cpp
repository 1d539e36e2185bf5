// Each rule that fails a shipped mission, met as a player meets it: the
// objective panel pressed through, the view turned by the look input, the
// zoom slider and fire pressed. The fail panel's line and the result line's
// "cause" both name the rule. The rules count time only while the player can
// act: mission 2's gunman, alerted during the cut scene, kills no sooner than
// his full aiming time after control comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "app/aim_points.h"
#include "app/game_session.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui.h"
#include "platform/input_feed.h"
#include "tests/support/shipped_gameplay.h"
#include "ui/game_play_ui_handler.h"
#include "weapons/fps_input_controller.h"
#include "world/enemy_health_manager.h"

namespace {

enum class Shot { None, Sky, Head, Chest };

class FailCauseTest : public ShippedGameplayTest {
 protected:
  EnemyHealthManager* Named(const std::string& name) {
    for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
      if (character->object().name() == name) return character;
    return nullptr;
  }

  // Zooms with the slider, turns toward `point` by the look input and, once
  // the view has held on it, presses and releases fire.
  void ShootAt(const std::function<engine::Vec3()>& point) {
    auto* input = runtime().FindFirst<FPSInputController>();
    ASSERT_TRUE(input && input->slider);
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance()->PlayerCanAct(); }, 60 * 30));
    auto& feed = runtime().system<engine::InputFeed>();
    const engine::Rect slider = engine::RectTransform::Of(input->slider->object()).worldRect();
    feed.Click(runtime().screen().ToScreen({slider.center().x, slider.min.y + 0.6f * slider.size().y}));
    int steady = 0;
    ASSERT_TRUE(RunUntil([&] {
      engine::Camera* camera = engine::Camera::Main(runtime());
      const engine::Quat body = input->FPSmotor->transform().rotation();
      const engine::Vec2 want = app::ViewAngles(body, point() - camera->transform().position());
      const engine::Vec2 have = app::ViewAngles(body, camera->transform().forward());
      const engine::Vec2 error{engine::WrapAngle(want.x - have.x), want.y - have.y};
      steady = std::abs(error.x) < 0.03f && std::abs(error.y) < 0.03f ? steady + 1 : 0;
      const engine::Vec2 axes = app::LookAxesFor(*input, glm::clamp(error, -3.f, 3.f));
      feed.SetAxis(engine::input_names::kMouseX, axes.x);
      feed.SetAxis(engine::input_names::kMouseY, axes.y);
      return steady >= 20;
    }, 60 * 20));
    feed.Press(engine::input_names::kFire1);
    StepFrames(2);
    feed.Release(engine::input_names::kFire1);
    StepFrames(2);
  }
};

TEST_F(FailCauseTest, EachRuleNamesItselfOnTheFailPanelAndInTheResultLine) {
  const struct {
    int level;
    const char* character;  // shot at, or for Sky the one whose eye line is raised
    Shot shot;
    const char* cause;
    const char* line;
  } cases[] = {
      {1, "Worker", Shot::Head, "bystander", "A bystander was hit: Worker."},
      {1, "", Shot::None, "protected", "Worker was killed. Keep them safe."},
      {2, "Sniper", Shot::Sky, "escaped", "A target escaped: Sniper."},
      {2, "Sniper", Shot::Chest, "headshot", "The last target needed a head shot: Sniper got away."},
      {2, "", Shot::None, "time", "Time ran out: Sniper left before the shot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    Launch(c.level, true);
    if (c.shot != Shot::None) {
      EnemyHealthManager* character = Named(c.character);
      ASSERT_TRUE(character);
      ShootAt([&, character] {
        const engine::Vec3 head = app::BonePoint(*character, engine::HumanoidBone::Head);
        if (c.shot == Shot::Sky) return head + engine::Vec3{0.f, 20.f, 0.f};
        return app::BonePoint(*character, c.shot == Shot::Head ? engine::HumanoidBone::Head : engine::HumanoidBone::Spine);
      });
    }
    ASSERT_TRUE(RunUntil([] { return GamePlayUIHandler::Instance()->levelFailShown(); }, 60 * 200));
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
