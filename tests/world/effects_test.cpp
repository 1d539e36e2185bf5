/*
 * These tests sample three visual effects frame by frame: a blinking object, a two-colour glitch
 * and a circular camera fade. Each fixture builds its scene inside Build and steps frames, and the
 * tests turn what they see into counts, patterns or times. Expected times carry a tolerance of a
 * frame or two, because a change can only be seen on a frame boundary. The glitch and fade tests
 * rely on frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/mesh_renderer.h"
#include "tests/support/headless_fixture.h"
#include "world/camera_circle_fade.h"
#include "world/camera_extension.h"
#include "world/fliker_effect.h"
#include "world/glith_effect.h"

using engine::SceneObject;

class FlickerTest : public HeadlessTest {
 protected:
  // A flicker on an object with two boxes under it (or none).
  FlikerEffect* Build(int boxes) {
    // The boxes are added after the flicker but in the same Build, so all of them exist before the
    // first frame. Their renderers are kept in creation order for the tests to index.
    FlikerEffect* flicker = nullptr;
    runtime().Build([&] {
      SceneObject* beacon = runtime().CreateObject("beacon");
      flicker = beacon->AddComponent<FlikerEffect>();
      for (int i = 0; i < boxes; ++i)
        renderers.push_back(runtime().CreateObject("box", beacon)->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box));
    });
    return flicker;
  }
  std::vector<engine::MeshRenderer*> renderers;
};

TEST_F(FlickerTest, BlinksFasterAndFasterForTwoSecondsAfterItsDelayThenVanishes) {
  FlikerEffect* flicker = Build(2);
  StepFrames(1);
  const double started = time().time;
  // Started by its operation name here, while the next test calls the method directly.
  ASSERT_TRUE(flicker->CallOperation("StartFlicker"));
  RunUntil([&] { return time().time >= started + FlikerEffect::kStartDelay - 0.05; });
  EXPECT_TRUE(renderers[0]->enabled() && renderers[1]->enabled()) << "nothing blinks during the delay";

  // Changes of the shown state within each of the two seconds of blinking.
  int changes[2] = {0, 0};
  // Starts as true because the renderers are still on at the end of the delay, so the first
  // switch-off counts as a change. A single frame in which the two differ makes together false for
  // good.
  bool shown = true, together = true;
  // The condition doubles as a sampler. A change at 0.4 s goes into the first count, one at 1.3 s
  // into the second. It stops at 1.95 s, just before the object vanishes.
  RunUntil([&] {
    const double since = time().time - started - FlikerEffect::kStartDelay;
    if (since > 0.0 && since < 2.0 && flicker->object().activeSelf()) {
      changes[since < 1.0 ? 0 : 1] += renderers[0]->enabled() != shown ? 1 : 0;
      shown = renderers[0]->enabled();
      together = together && renderers[1]->enabled() == shown;
    }
    return since >= 1.95;
  });
  EXPECT_TRUE(together) << "every renderer blinks together";
  EXPECT_GE(changes[0], 4);
  // Asks for at least three more changes, so that one falling on the border between the seconds
  // cannot pass for a speed-up: 4 in the first second need 7 in the second.
  EXPECT_GT(changes[1], changes[0] + 2) << "the blinking speeds up";
  EXPECT_TRUE(flicker->object().activeSelf());

  // Takes the clock from about 1.95 s to 2.05 s, over the end of the blinking.
  StepSeconds(0.1f);
  EXPECT_FALSE(flicker->object().activeSelf());
  // A renderer's enabled flag is separate from its object's active state, so the effect has to
  // leave it off as well.
  EXPECT_FALSE(renderers[0]->enabled());
  EXPECT_FALSE(renderers[1]->enabled());
}

// With nothing to blink, the two seconds are skipped: the object is gone 0.05 s after the delay.
TEST_F(FlickerTest, WithoutRenderersTheObjectGoesRightAfterTheDelay) {
  FlikerEffect* flicker = Build(0);
  StepFrames(1);
  flicker->StartFlicker();
  StepSeconds(FlikerEffect::kStartDelay - 0.05f);
  EXPECT_TRUE(flicker->object().activeSelf());
  StepSeconds(0.1f);
  EXPECT_FALSE(flicker->object().activeSelf());
}

// A glitch whose two flash objects stand beside it; each frame's state is recorded.
class GlitchTest : public HeadlessTest {
 protected:
  // Both times belong to frames on which a flash was seen, so end is the last lit frame and not
  // the first dark one.
  struct Burst {
    double start = 0.0, end = 0.0;
    std::vector<char> pattern;  // 'r' red, 'b' black per frame
  };

  void SetUp() override {
    runtime().Build([&] {
      red = runtime().CreateObject("red");
      black = runtime().CreateObject("black");
      red->SetActive(false);
      black->SetActive(false);
      glitchObject = runtime().CreateObject("glitch");
      // Inactive until a test switches it on, so each test decides when the first wait begins and
      // both flash objects are already assigned.
      glitchObject->SetActive(false);
      auto* glitch = glitchObject->AddComponent<GlithEffect>();
      glitch->red = red;
      glitch->black = black;
    });
    StepFrames(1);
  }
  // Steps `seconds` and gathers the bursts seen.
  std::vector<Burst> Watch(float seconds) {
    std::vector<Burst> bursts;
    // A burst lasts as long as one flash or the other is on. One dark frame between red and black
    // would split it in two and break the expected pattern.
    bool inBurst = false;
    const double until = time().time + seconds;
    while (time().time < until) {
      StepFrames(1);
      const bool r = red->activeSelf(), b = black->activeSelf();
      EXPECT_FALSE(r && b) << "one flash at a time";
      if (r || b) {
        if (!inBurst) bursts.push_back({time().time, 0.0, {}});
        bursts.back().pattern.push_back(r ? 'r' : 'b');
        bursts.back().end = time().time;
      }
      inBurst = r || b;
    }
    return bursts;
  }

  SceneObject* red = nullptr;
  SceneObject* black = nullptr;
  SceneObject* glitchObject = nullptr;
};

TEST_F(GlitchTest, FlashesRedAndBlackTwiceFirstAfterOneAndAHalfSecondsThenEveryTwoToFourSeconds) {
  const double activated = time().time;
  glitchObject->SetActive(true);
  // Even with the longest pauses, 1.5 s plus four rounds of about 4.25 s puts the fifth burst at
  // 18.5 s, so 20 s always holds five.
  const std::vector<Burst> bursts = Watch(20.f);
  ASSERT_GE(bursts.size(), 5u);
  EXPECT_NEAR(bursts[0].start - activated, 1.5, 1.5 / 60.0);
  const std::vector<char> expected = {'r', 'r', 'r', 'b', 'b', 'b', 'r', 'r', 'r', 'b', 'b', 'b', 'b'};
  std::vector<double> pauses;
  for (size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE(i);
    // 0.05 s is three frames; the last flash lasts one frame more.
    EXPECT_EQ(bursts[i].pattern, expected);
    if (i > 0) pauses.push_back(bursts[i].start - bursts[i - 1].end);
  }
  for (const double pause : pauses) {
    EXPECT_GE(pause, 2.0);
    // A pause is measured from the last lit frame, which adds one frame, and the next flash waits
    // for a frame boundary, which can add another.
    EXPECT_LE(pause, 4.0 + 2.0 / 60.0);
  }
  EXPECT_NE(pauses.front(), pauses.back()) << "the pauses are drawn at random";
}

TEST_F(GlitchTest, DeactivationHidesBothAndStopsTheBurstsUntilItIsActiveAgain) {
  glitchObject->SetActive(true);
  // Stops in the middle of a burst, when a flash is on and has to be hidden at once.
  RunUntil([&] { return black->activeSelf(); });
  glitchObject->SetActive(false);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(black->activeSelf());
  // Six seconds is longer than the longest pause of about 4 s, so a burst still scheduled would be
  // seen.
  EXPECT_TRUE(Watch(6.f).empty());

  const double reactivated = time().time;
  glitchObject->SetActive(true);
  // The wait starts over at 1.5 s and the burst takes about 0.2 s. The next is at least 2 s away,
  // so exactly one fits in the window.
  const std::vector<Burst> bursts = Watch(2.f);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_NEAR(bursts[0].start - reactivated, 1.5, 1.5 / 60.0);
}

class CircleFadeTest : public HeadlessTest {
 protected:
  void SetUp() override {
    runtime().Build([&] { camera = runtime().CreateObject("camera")->AddComponent<engine::Camera>(); });
    StepFrames(1);
  }
  // Reads the value the shader gets, not the component's radius, so a radius that never reached
  // the material would fail.
  float MaterialRadius() { return CameraExtension::camFade(*camera).mtl()->GetFloat("_Radius"); }
  engine::Camera* camera = nullptr;
};

// A radius of 1.2 is fully open and 0 is closed. The linear fade should show 0.6 at half its time,
// give or take two frames of travel, which is 0.04. Once the time is over the value must be exact,
// because a circle left almost open would still cover the corners.
TEST_F(CircleFadeTest, FadeInOpensTheCircleFromClosedToFullyOpenOverItsDuration) {
  CameraExtension::FadeIn(*camera, 1.f, Easing::Type::Linear);
  CameraCircleFade& fade = CameraExtension::camFade(*camera);
  EXPECT_EQ(camera->GetComponent<CameraCircleFade>(), &fade) << "one fade per camera";
  const std::vector<engine::MaterialPtr> passes = camera->ActiveImagePasses();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0], fade.mtl());
  EXPECT_EQ(passes[0]->shaderName(), "Hidden/Circle");

  const double started = time().time;
  for (const double at : {0.25, 0.5, 0.75}) {
    RunUntil([&] { return time().time >= started + at; });
    // The material follows the radius one frame later.
    EXPECT_NEAR(MaterialRadius(), 1.2f * static_cast<float>(at), 1.2f * 2.f / 60.f) << at;
  }
  StepSeconds(0.3f);
  EXPECT_EQ(MaterialRadius(), 1.2f);

  CameraExtension::FadeOut(*camera, 0.5f, Easing::Type::QuadraticOut);
  StepSeconds(0.25f);
  // Quadratic-out is 1 - (1 - 0.5)² = 0.75 of the way at half time, so a quarter of 1.2 is left:
  // 0.3.
  EXPECT_NEAR(MaterialRadius(), 1.2f * (1.f - 0.75f), 0.06f);
  StepSeconds(0.3f);
  EXPECT_EQ(MaterialRadius(), 0.f);
}

TEST_F(CircleFadeTest, SettingTheRadiusItAlreadyHasLeavesTheMaterialAlone) {
  CameraExtension::FadeIn(*camera, 0.2f, Easing::Type::CubicOut);
  // Twice the fade's duration, so the radius rests at 1.2 before the revision is read.
  StepSeconds(0.4f);
  CameraCircleFade& fade = CameraExtension::camFade(*camera);
  const uint64_t revision = fade.mtl()->revision();
  fade.radius = 1.2f;
  StepFrames(3);
  EXPECT_EQ(fade.mtl()->revision(), revision);
  fade.radius = 0.6f;
  StepFrames(1);
  // Exactly one more: a new radius is written once, not again on each frame.
  EXPECT_EQ(fade.mtl()->revision(), revision + 1);
  EXPECT_EQ(MaterialRadius(), 0.6f);
}
