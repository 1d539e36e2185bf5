// The small scene components: activation events, the presentation mover, the
// paraglider's "Rise", unparenting, root motion per state, and the debug
// components (their keys, the debug ray, and the way back from a time freeze).
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation/animator.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/input/input.h"
#include "platform/engine/render/debug_lines.h"
#include "platform/vehicle.h"
#include "tests/support/expect_near.h"
#include "tests/support/headless_fixture.h"
#include "world/activation_events.h"
#include "world/debug_script.h"
#include "world/draw_debug_ray.h"
#include "world/dummy_s_script.h"
#include "world/paraglider.h"
#include "world/presentation.h"
#include "world/root_motion_off.h"
#include "world/testing_audio_source.h"
#include "world/time_scale_testing.h"
#include "world/un_parent.h"

using engine::Vec3;

namespace {

class SceneUtilitiesTest : public HeadlessTest {
 protected:
  // Presses a key for one frame (it goes down in the frame that follows).
  void Tap(engine::Key key) {
    // The first step lets components see the key go down; the step after the release lets them see
    // it up, so a second Tap of the same key counts as a new press. One Tap therefore costs two
    // frames, which the timed tests below absorb in their tolerances.
    auto& input = runtime().system<engine::Input>();
    input.PressKey(key);
    StepFrames(1);
    input.ReleaseKey(key);
    StepFrames(1);
  }
  template <class T>
  T* Make(const std::string& name, const std::function<void(T&)>& configure = {}) {
    // The configure callback runs inside the Build call, right after the component is added.
    // Fields and listeners set there are in place for the object's first activation, which the
    // plain ActivationEvents test counts; a listener wired after Make returned would come too late
    // for it.
    T* made = nullptr;
    runtime().Build([&] {
      made = runtime().CreateObject(name)->AddComponent<T>();
      if (configure) configure(*made);
    });
    return made;
  }
};

TEST_F(SceneUtilitiesTest, DelayedActivationRaisesOnlyWhatItsObjectLivedToSee) {
  const struct {
    const char* name;
    float activeSeconds;
    int activated, deactivated;
  } cases[] = {
      {"switched off after 1 s of 2", 1.f, 0, 1},
      {"switched off after 3 s of 2", 3.f, 1, 1},
  };
  // The delay is 2 s in both cases. Switched off after 1 s, the object never reports its
  // activation but still reports its deactivation; switched off after 3 s, it reports both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int activated = 0, deactivated = 0;
    auto* events = Make<ActivationEventsDelayed>("delayed", [&](ActivationEventsDelayed& e) {
      e.delay = 2.f;
      e.onActivated.Wire([&] { ++activated; });
      e.onDeactivated.Wire([&] { ++deactivated; });
    });
    StepSeconds(c.activeSeconds);
    events->object().SetActive(false);
    // Three more seconds carry the first case well past its 2 s delay, so an activation still
    // pending after the switch-off would show up in the count.
    StepSeconds(3.f);
    EXPECT_EQ(activated, c.activated);
    EXPECT_EQ(deactivated, c.deactivated);
  }

  int on = 0, off = 0;
  auto* plain = Make<ActivationEvents>("plain", [&](ActivationEvents& e) {
    e.onActivated.Wire([&] { ++on; });
    e.onDeactivated.Wire([&] { ++off; });
  });
  plain->object().SetActive(false);
  plain->object().SetActive(true);
  // Two activations: one when Build brought the object to life and one from SetActive(true).
  // Unlike the delayed kind, this component reports them without a frame being stepped.
  EXPECT_EQ(on, 2);
  EXPECT_EQ(off, 1);
  runtime().DestroyNow(&plain->object());  // its listeners count into this test's locals
}

TEST_F(SceneUtilitiesTest, PresentationWalksToMaxXTurnsBackToZeroThenTurnsAsideAndStays) {
  auto* walker = Make<Presentation>("presenter", [](Presentation& p) {
    p.transform().SetEulerAngles({0.f, 180.f, 0.f});  // its left is +x
  });
  walker->speed = 4.f;
  // At 4 units a second the 16 units take about 4 s, well inside the limit of 600 frames. The flag
  // `rotated` marks the turn at the far end.
  ASSERT_TRUE(RunUntil([&] { return walker->rotated; }, 60 * 10));
  // One frame covers 4/60, about 0.067 units, so the walker may pass 16 by that much before it
  // notices. The tolerance of 0.1 allows for this, and the next check demands that it did not turn
  // early.
  EXPECT_NEAR(walker->transform().position().x, 16.f, 0.1f);
  EXPECT_GE(walker->transform().position().x, 16.f);
  ExpectNear(walker->transform().forward(), Vec3(0.f, 0.f, 1.f), 1e-4f);  // turned 180° about the vertical
  // On the way back `move` becoming true is the sign that the walk is over, at x = 0 or up to one
  // frame's step below it.
  ASSERT_TRUE(RunUntil([&] { return walker->move; }, 60 * 10));
  EXPECT_NEAR(walker->transform().position().x, 0.f, 0.1f);
  EXPECT_LE(walker->transform().position().x, 0.f);
  const Vec3 at = walker->transform().position();
  StepSeconds(2.f);
  EXPECT_EQ(walker->transform().position(), at) << "stays";
  // After the half turn it faced +z; a further -90° about the vertical brings its forward to -x.
  ExpectNear(walker->transform().forward(), Vec3(-1.f, 0.f, 0.f), 1e-4f);  // then -90°
}

TEST_F(SceneUtilitiesTest, ParagliderRisesOnlyAboveFiveMetresPerSecond) {
  // The values sit on both sides of the limit and exactly on it: 5 itself must not raise "Rise",
  // so the comparison has to be strict.
  for (float speed : {4.9f, 5.f, 5.1f}) {
    SCOPED_TRACE(speed);
    auto definition = std::make_shared<engine::AnimatorDefinition>();
    definition->AddParameter("Rise", engine::AnimatorParameterType::Bool);
    definition->AddState("Glide");
    Paraglider* glider = nullptr;
    runtime().Build([&] {
      engine::SceneObject* o = runtime().CreateObject("glider");
      auto* motor = o->AddComponent<engine::VehicleMotor>();
      motor->maxSpeed = speed;
      motor->throttle = 1.f;
      // Over a frame of 1/60 s this acceleration is worth about 16.7 units a second, more than the
      // highest maxSpeed here, so three frames are enough for the motor to reach its cap.
      motor->acceleration = 1000.f;
      glider = o->AddComponent<Paraglider>();
      glider->paraglider = o->AddComponent<engine::Animator>(definition);
    });
    StepFrames(3);
    EXPECT_EQ(glider->paraglider->GetBool("Rise"), speed > 5.f);
  }
}

TEST_F(SceneUtilitiesTest, UnParentKeepsTheWorldPoseAndRootMotionFollowsTheState) {
  UnParent* loose = nullptr;
  runtime().Build([&] {
    engine::SceneObject* parent = runtime().CreateObject("parent");
    parent->transform().SetPosition({1.f, 2.f, 3.f});
    parent->transform().SetEulerAngles({0.f, 90.f, 0.f});
    engine::SceneObject* child = runtime().CreateObject("child", parent);
    // The parent's 90° yaw turns local +z into world +x, so one unit ahead of (1, 2, 3) is (2, 2,
    // 3). A child that kept its local pose instead would end at (0, 0, 1) with no yaw.
    child->transform().SetLocalPosition({0.f, 0.f, 1.f});
    loose = child->AddComponent<UnParent>();
  });
  // No frame has been stepped since Build, so the component must have let go of its parent while
  // the object was being brought up.
  EXPECT_EQ(loose->object().parent(), nullptr);
  ExpectNear(loose->transform().position(), Vec3(2.f, 2.f, 3.f), 1e-4f);
  EXPECT_NEAR(loose->transform().eulerAngles().y, 90.f, 1e-3f);

  auto definition = std::make_shared<engine::AnimatorDefinition>();
  definition->AddParameter("Land", engine::AnimatorParameterType::Bool);
  definition->AddState("Fly").To({"Land", {{"Land", engine::ConditionMode::IsSet}}, std::nullopt, 0.f});
  definition->AddState("Land").AddBehaviour<RootMotionOff>().To(
      {"Fly", {{"Land", engine::ConditionMode::IsClear}}, std::nullopt, 0.f});
  engine::Animator* animator = nullptr;
  runtime().Build([&] { animator = runtime().CreateObject("flyer")->AddComponent<engine::Animator>(definition); });
  // Switched on beforehand, so that the value found in "Land" can only come from the behaviour
  // attached to that state.
  animator->applyRootMotion = true;
  animator->SetBool("Land", true);
  StepFrames(3);
  EXPECT_FALSE(animator->applyRootMotion) << "off in the state that carries it";
  animator->SetBool("Land", false);
  StepFrames(3);
  EXPECT_TRUE(animator->applyRootMotion) << "on again once it left";
}

TEST_F(SceneUtilitiesTest, TestingAudioSourcePlaysItsClipsRoundAndRound) {
  auto* player = Make<TestingAudioSource>("jukebox", [](TestingAudioSource& t) {
    t.audio = t.object().AddComponent<engine::AudioSource>();
    for (const char* name : {"shot", "click", "kill"}) t.clips.push_back(engine::SynthesizedClip(name));
  });
  std::vector<engine::ClipPtr> played;
  // Four presses for three clips: the first plays clips[0] and the fourth has to wrap round to it
  // again.
  for (int press = 0; press < 4; ++press) {
    Tap(engine::Key::Space);
    played.push_back(player->audio->clip);
    EXPECT_TRUE(player->audio->isPlaying());
  }
  EXPECT_EQ(played, (std::vector<engine::ClipPtr>{player->clips[0], player->clips[1], player->clips[2], player->clips[0]}));
}

TEST_F(SceneUtilitiesTest, DummySScriptFreezesTimeForItsGlideAndGivesItBack) {
  engine::SceneObject* a = runtime().CreateObject("a");
  a->transform().SetPosition({4.f, 0.f, 0.f});
  engine::SceneObject* b = runtime().CreateObject("b");
  b->transform().SetPosition({0.f, 0.f, 4.f});
  auto* dummy = Make<DummySScript>("dummy", [&](DummySScript& d) {
    d.target1 = a;
    d.target2 = b;
  });
  // A scale other than 1 shows that the earlier value is remembered, not simply set back to normal
  // speed.
  time().timeScale = 0.5f;
  Tap(engine::Key::Space);
  EXPECT_EQ(time().timeScale, 0.f);
  EXPECT_EQ(dummy->m_target.get(), b);
  // The glide has to run on unscaled time: timeScale is 0 throughout, and yet the object reaches
  // the second target.
  StepSeconds(1.f);
  Tap(engine::Key::Space);  // a second glide while the first runs
  EXPECT_EQ(time().timeScale, 0.f);
  // By now the first glide has had about 3.5 s and the second about 2.5 s. The first must not thaw
  // time under the second, and the second must not take the frozen 0 for the scale to restore.
  StepSeconds(2.5f);  // the first glide is over, the second is not
  EXPECT_EQ(time().timeScale, 0.f);
  StepSeconds(1.f);
  EXPECT_EQ(time().timeScale, 0.5f) << "the scale from before the freeze";
  ExpectNear(dummy->transform().position(), Vec3(0.f, 0.f, 4.f), 1e-3f);
}

TEST_F(SceneUtilitiesTest, TimeScaleTestingStopsTimeOnSpaceAndStartsItOnL) {
  auto* probe = Make<TimeScaleTesting>("probe");
  StepSeconds(1.f);
  // The probe moves 2 units a second along z; the tolerance covers a frame's step of about 0.033.
  EXPECT_NEAR(probe->transform().position().z, 2.f, 0.05f);
  EXPECT_TRUE(LogContains("Update"));
  EXPECT_TRUE(LogContains("Fixed Update"));
  Tap(engine::Key::Space);
  EXPECT_EQ(time().timeScale, 0.f);
  // Read after the freeze has taken hold, so the comparison below can be exact.
  const float z = probe->transform().position().z;
  StepSeconds(1.f);
  EXPECT_EQ(probe->transform().position().z, z);
  Tap(engine::Key::L);
  EXPECT_EQ(time().timeScale, 1.f);
}

TEST_F(SceneUtilitiesTest, TheDebugRayLastsTheFrameThatDrewIt) {
  auto* ray = Make<DrawDebugRay>("ray", [](DrawDebugRay& r) {
    r.transform().SetPosition({1.f, 2.f, 3.f});
    r.transform().SetEulerAngles({0.f, 90.f, 0.f});
  });
  StepFrames(1);
  const auto& lines = engine::DebugLines::Of(runtime()).lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectNear(lines[0].start, Vec3(1.f, 2.f, 3.f), 1e-4f);
  // The yaw of 90° points the ray along +x and it is 1000 units long, hence x = 1 + 1000. The
  // tolerance is wider than at the start because a tiny error in the rotation is multiplied by
  // that length.
  ExpectNear(lines[0].end, Vec3(1001.f, 2.f, 3.f), 1e-2f);
  EXPECT_EQ(lines[0].color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
  StepFrames(1);
  EXPECT_EQ(engine::DebugLines::Of(runtime()).lines().size(), 1u) << "drawn again, not piled up";
  // With the component off nothing draws a new line, and the one from the frame before must be
  // gone as well.
  ray->SetEnabled(false);
  StepFrames(1);
  EXPECT_TRUE(engine::DebugLines::Of(runtime()).lines().empty());
}

TEST_F(SceneUtilitiesTest, DebugScriptReloadsTheActiveSceneOnRAndLogsValues) {
  int builds = 0;
  // The builder counts its own runs, which makes a reload visible even though the scene looks the
  // same afterwards.
  runtime().scenes().Register({3, "Range", [&](engine::Runtime& rt) {
                                 ++builds;
                                 rt.CreateObject("marker");
                               }});
  runtime().scenes().LoadScene("Range");
  StepFrames(1);
  Make<DebugScript>("debug");
  // Another key first: the count must stay at the one build from LoadScene, so that the second
  // build can be put down to R.
  Tap(engine::Key::Space);
  EXPECT_EQ(builds, 1);
  Tap(engine::Key::R);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(runtime().scenes().activeSceneIndex(), 3);
  EXPECT_NE(DebugScript::Instance(), nullptr) << "it lives on across the reload";

  // A number and a string both go through LogDebug and must come out behind the same prefix.
  DebugScript::LogDebug(42);
  DebugScript::LogDebug("ready");
  EXPECT_TRUE(LogContains(" 1994 : 42"));
  EXPECT_TRUE(LogContains(" 1994 : ready"));
}

}  // namespace
