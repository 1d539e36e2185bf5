/*
 * Steps the clock and checks scaled time, the fixed physics steps and the repeatability of seeded
 * random numbers. Scaled time feeds an accumulator that is spent in fixed steps, so the time
 * scale, step length and frame cap together decide how often the physics hook runs.
 */
#include "tests/support/headless_fixture.h"

namespace {
struct Stepper : engine::Component {
  int steps = 0;
  float seenDelta = 0.f;
  void OnPhysicsStep() override {
    ++steps;
    // Inside a physics step the frame delta reads as the fixed step length, not the length of the
    // rendered frame.
    seenDelta = runtime().time().deltaTime();
  }
};
}  // namespace

using TimeTest = HeadlessTest;

TEST_F(TimeTest, ScaledAndUnscaledTimeFollowTheTimeScale) {
  time().timeScale = 0.5f;
  // Sixty frames make one real second, hence half a scaled second at scale 0.5.
  StepFrames(60);
  EXPECT_NEAR(time().time, 0.5, 1e-4);
  EXPECT_NEAR(time().unscaledTime, 1.0, 1e-4);
  EXPECT_EQ(time().frameCount, 60);
  EXPECT_NEAR(time().deltaTime(), 0.5f / 60.f, 1e-6f);
}

TEST_F(TimeTest, PhysicsStepsComeFromAnAccumulatorOfScaledTimeWithAPerFrameCap) {
  auto* s = runtime().CreateObject("s")->AddComponent<Stepper>();
  StepFrames(1);  // OnStart
  s->steps = 0;
  StepFrames(60);  // 1 s at the 0.02 s step
  EXPECT_EQ(s->steps, 50);
  EXPECT_FLOAT_EQ(s->seenDelta, 0.02f);

  time().fixedDeltaTime = 0.008f;
  s->steps = 0;
  StepFrames(60);
  // 125 steps, plus up to two from what the 0.02 s steps left in the accumulator.
  EXPECT_GE(s->steps, 125);
  EXPECT_LE(s->steps, 127);

  time().timeScale = 0.f;
  s->steps = 0;
  StepFrames(60);
  EXPECT_EQ(s->steps, 0);

  // A 10 s frame is cut to the longest accepted frame: 1/3 s holds 16 steps.
  time().timeScale = 1.f;
  time().fixedDeltaTime = 0.02f;
  s->steps = 0;
  runtime().Step(10.f);
  EXPECT_EQ(s->steps, 16);
  EXPECT_NEAR(time().unscaledDeltaTime, 1.f / 3.f, 1e-6f);
}

TEST_F(TimeTest, TheSameSeedRepeatsTheSameRun) {
  auto draw = [](engine::Random& r) {
    std::vector<float> v;
    for (int i = 0; i < 8; ++i) v.push_back(r.Range(0.f, 10.f) + static_cast<float>(r.Range(0, 100)));
    return v;
  };
  engine::Random a(42), b(42), c(43);
  const auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  for (int i = 0; i < 1000; ++i) {
    const int n = a.Range(3, 7);
    // The lower bound can be drawn and the upper one cannot. An empty range such as 5 to 5 returns
    // its lower bound.
    EXPECT_GE(n, 3);
    EXPECT_LT(n, 7);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
}
