/*
 * Plays a level until it fails for a chosen reason. A table lists the cases with the level, the
 * character to shoot and where to aim; Fail launches the level, has ShootAt aim and fire through
 * the input feed if the case needs a shot, and then waits for the fail panel. Cases without a shot
 * just let the level run until it is lost.
 */
#include "tests/support/fail_causes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/aim_points.h"
#include "platform/engine/input/input_names.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/ui.h"
#include "platform/input_feed.h"
#include "ui/game_play_ui_handler.h"
#include "weapons/fps_input_controller.h"
#include "world/enemy_health_manager.h"

const std::vector<FailCase>& FailCases() {
  using Shot = FailCase::Shot;
  // A character is named only where a shot is fired, because Fail looks one up for those cases
  // alone.
  static const std::vector<FailCase> cases = {
      {1, "Worker", Shot::Head, "bystander", "A bystander was hit: Worker."},
      {1, "", Shot::None, "protected", "Worker was killed. Keep them safe."},
      {2, "Sniper", Shot::Sky, "escaped", "A target escaped: Sniper."},
      {2, "Sniper", Shot::Chest, "headshot", "The last target needed a head shot: Sniper got away."},
      {2, "", Shot::None, "time", "Time ran out: Sniper left before the shot."},
  };
  return cases;
}

// Gives the first character whose object has this name, or null, which the caller has to check.
EnemyHealthManager* FailCauseTest::Named(const std::string& name) {
  for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
    if (character->object().name() == name) return character;
  return nullptr;
}

// Aims by feedback: each step measures how far the view is from the point and feeds look axes to
// close the distance. The point is a function, asked again every step, so a walking target is
// followed.
void FailCauseTest::ShootAt(const std::function<engine::Vec3()>& point) {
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
    // The sideways difference is wrapped so that two headings on either side of the wrap point
    // count as close.
    const engine::Vec2 error{engine::WrapAngle(want.x - have.x), want.y - have.y};
    // Counts consecutive steps on target; one miss starts again from 0, so swinging across the
    // point does not pass for aiming at it.
    steady = std::abs(error.x) < 0.03f && std::abs(error.y) < 0.03f ? steady + 1 : 0;
    // A large error is fed in parts: 10 is passed on as 3.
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

void FailCauseTest::Fail(const FailCase& c) {
  Launch(c.level, true);
  if (c.shot != FailCase::Shot::None) {
    EnemyHealthManager* character = Named(c.character);
    ASSERT_TRUE(character);
    ShootAt([&c, character] {
      // Twenty units above the head, the shot misses the character but still goes off in its
      // direction.
      if (c.shot == FailCase::Shot::Sky) return app::BonePoint(*character, engine::HumanoidBone::Head) + engine::Vec3{0.f, 20.f, 0.f};
      return app::BonePoint(*character, c.shot == FailCase::Shot::Head ? engine::HumanoidBone::Head : engine::HumanoidBone::Spine);
    });
  }
  ASSERT_TRUE(RunUntil([] { return GamePlayUIHandler::Instance()->levelFailShown(); }, 60 * 200));
  // The interstitial card over the panel is closed by its close button, as a player closes it.
  runtime().system<engine::InputFeed>().Feed({engine::InputEvent::Kind::CloseAdCard, {}, 0.f, 0, {}});
  StepFrames(1);
}
