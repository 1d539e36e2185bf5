/*
 * Plays clips on an object and checks its pose, blend weights and playing state as time advances.
 * Motion clips turn clip time into an offset that is added to the object's rest pose, while
 * humanoid clips turn bones found by name. The tests play, fade, queue or pause clips by name,
 * then step frames so that the new state reaches the transform.
 */
#include <gtest/gtest.h>

#include "platform/engine/animation/animation.h"
#include "tests/support/headless_fixture.h"

using engine::Animation;
using engine::AnimationClip;
using engine::ClipPose;
using engine::Vec3;
using engine::ClipWrap;

namespace {
// Rises 1 m per second of clip time.
std::shared_ptr<const AnimationClip> Rise(const std::string& name, float length, ClipWrap wrap) {
  return AnimationClip::Motion(name, length, wrap, [](float t) {
    ClipPose p;
    p.position = {0.f, t, 0.f};
    return p;
  });
}

// Slides 2 m to the right, held.
std::shared_ptr<const AnimationClip> Aside(const std::string& name) {
  // The pose ignores clip time, so any change in the x offset comes from blending or from starting
  // and stopping.
  return AnimationClip::Motion(name, 1.f, ClipWrap::Loop, [](float) {
    ClipPose p;
    p.position = {2.f, 0.f, 0.f};
    return p;
  });
}

class AnimationTest : public HeadlessTest {
 protected:
  Animation* MakeAnimation() {
    engine::SceneObject* o = runtime().CreateObject("mover");
    // The rest position is away from the origin so that adding an offset and overwriting the
    // position give different results: 10 + 2 is 12, not 2.
    o->transform().SetLocalPosition({10.f, 0.f, 0.f});
    auto* a = o->AddComponent<Animation>();
    a->AddClip(Rise("Rise", 1.f, ClipWrap::Loop));
    a->AddClip(Aside("Aside"));
    a->AddClip(Rise("Hop", 0.25f, ClipWrap::Once));
    return a;
  }
};
}  // namespace

TEST_F(AnimationTest, PlayRunsOneClipFromTheRestPoseAndStopsTheOthers) {
  Animation* a = MakeAnimation();
  ASSERT_TRUE(a->Play("Aside"));
  StepFrames(1);
  EXPECT_EQ(a->transform().localPosition(), Vec3(12.f, 0.f, 0.f)) << "offsets apply to the rest pose";
  ASSERT_TRUE(a->Play("Rise"));
  EXPECT_FALSE(a->IsPlaying("Aside"));
  StepSeconds(0.5f);
  EXPECT_NEAR(a->transform().localPosition().y, 0.5f, 0.02f);
  // Back at the rest x, so nothing of the stopped clip's 2 m offset remains.
  EXPECT_EQ(a->transform().localPosition().x, 10.f);
  // The clip has now run for 1.1 s with a length of 1 s, so it stands at 0.1 s of its second
  // round.
  StepSeconds(0.6f);
  EXPECT_NEAR(a->transform().localPosition().y, 0.1f, 0.02f) << "looped";

  EXPECT_FALSE(a->Play("Missing"));
  EXPECT_TRUE(LogContains("'Missing'"));
  // A failed play must not stop the clip that is already running.
  EXPECT_TRUE(a->IsPlaying("Rise"));
}

TEST_F(AnimationTest, CrossFadeWeightsEndAtExactlyOneAndZeroAlsoWhenRepeatedEachFrame) {
  Animation* a = MakeAnimation();
  a->Play("Rise");
  StepFrames(1);
  int frames = 0;
  // The limit of 120 frames makes a fade that never completes fail the checks below instead of
  // hanging the test.
  for (; frames < 120 && a->playback("Aside")->weight < 1.f; ++frames) {
    // Repeating the request must let the fade go on. If each call began it afresh, the weight
    // would not reach 1 in the expected 18 frames.
    a->CrossFade("Aside", 0.3f);  // as a character controller does every frame
    StepFrames(1);
    // Nine frames are done at this point, half of the 18, so both clips still carry weight and the
    // two must add up to 1.
    if (frames == 8) {
      EXPECT_GT(a->playback("Rise")->weight, 0.f);
      EXPECT_LT(a->playback("Rise")->weight, 1.f);
      EXPECT_NEAR(a->playback("Rise")->weight + a->playback("Aside")->weight, 1.f, 1e-4f);
    }
  }
  EXPECT_NEAR(frames, 18, 1) << "0.3 s at 60 frames a second";
  // Compared exactly, because a weight that merely came close to its end value would leave a trace
  // of the other clip in the pose.
  EXPECT_EQ(a->playback("Aside")->weight, 1.f);
  EXPECT_EQ(a->playback("Rise")->weight, 0.f);
  EXPECT_FALSE(a->IsPlaying("Rise"));
  EXPECT_EQ(a->playback("Rise")->time, 0.f) << "a faded-out clip is stopped and rewound";
  EXPECT_NEAR(a->transform().localPosition().x, 12.f, 1e-4f);
}

TEST_F(AnimationTest, AQueuedClipStartsWhenTheOnceClipEnds) {
  Animation* a = MakeAnimation();
  a->Queue("Hop");
  EXPECT_TRUE(a->IsPlaying("Hop")) << "nothing else plays: at once";
  a->Queue("Aside");
  // The queued clip waits behind the one that is playing.
  EXPECT_FALSE(a->IsPlaying("Aside"));
  ASSERT_TRUE(RunUntil([&] { return !a->IsPlaying("Hop"); }, 60));
  EXPECT_NEAR(time().time, 0.25, 0.02);
  // At the frame of the changeover the pose is still the ended clip's last one. The queued clip
  // already counts as playing, but shows in the transform only after the next frame.
  EXPECT_NEAR(a->transform().localPosition().y, 0.25f, 1e-4f) << "a Once clip ends on its last pose";
  EXPECT_TRUE(a->IsPlaying("Aside"));
  StepFrames(1);
  EXPECT_EQ(a->transform().localPosition(), Vec3(12.f, 0.f, 0.f));
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, RewindAndPauseHoldTheFirstPoseUntilPlayedAgain) {
  Animation* a = MakeAnimation();
  a->Play("Rise");
  StepSeconds(0.5f);
  // Rewinding returns the clip to time zero and pausing keeps it there, so the half second that
  // follows leaves y at 0.
  a->Rewind();
  a->Pause();
  EXPECT_FALSE(a->isPlaying());
  StepSeconds(0.5f);
  EXPECT_EQ(a->transform().localPosition().y, 0.f);
  // Play without a name uses the default clip, so it fails until one has been set.
  EXPECT_FALSE(a->Play()) << "no default clip";
  a->defaultClip = "Rise";
  ASSERT_TRUE(a->Play());
  StepSeconds(0.25f);
  EXPECT_NEAR(a->transform().localPosition().y, 0.25f, 0.02f);
}

TEST_F(AnimationTest, HumanoidClipsPoseBonesByNameAndThePlayAutomaticallyClipStartsOnActivation) {
  engine::SceneObject* enemy = nullptr;
  engine::SceneObject* leg = nullptr;
  Animation* a = nullptr;
  // Objects made inside this callback become active once it is done, so the default clip set on
  // its last line is in place when automatic playing looks for it. The test never calls Play.
  runtime().Build([&] {
    enemy = runtime().CreateObject("enemy");
    // The inner call creates the hips under the enemy and the leg hangs from them. The names
    // matter, because the clips find their bones by them.
    leg = runtime().CreateObject("LeftLeg", runtime().CreateObject("Hips", enemy));
    a = enemy->AddComponent<Animation>();
    a->AddClip(AnimationClip::Humanoid("Run", engine::HumanoidPose::Run, 0.66f));
    a->AddClip(AnimationClip::Humanoid("Idle", engine::HumanoidPose::Idle, 3.f));
    a->defaultClip = "Run";
  });
  EXPECT_TRUE(a->IsPlaying("Run"));
  StepSeconds(0.15f);
  EXPECT_GT(engine::AngleBetween(leg->transform().localRotation(), engine::IdentityRotation()), 20.f);
  a->CrossFade("Idle", 0.3f);
  // Longer than the 0.3 s fade, so only the idle pose is left and the leg is nearly straight
  // again.
  StepSeconds(0.5f);
  EXPECT_LT(engine::AngleBetween(leg->transform().localRotation(), engine::IdentityRotation()), 1.f);
  EXPECT_EQ(enemy->transform().localPosition(), Vec3(0.f)) << "the clips move bones, not the character";
}
