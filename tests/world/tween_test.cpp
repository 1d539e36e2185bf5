/*
 * Checks the easing curves, the cosine interpolation and the tweens that feed a value to a
 * callback as frames pass. The first two are plain functions and need no runtime. The tween tests
 * share a fixture whose callbacks append to one list of samples and count completions, so both the
 * values and their order can be checked. A tween delivers its first value inside the Tween call
 * itself; later ones need frames to be stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless_fixture.h"
#include "world/component_extension.h"
#include "world/easing.h"
#include "world/math_utilities.h"

namespace {
// An empty component, there only because a tween needs one to run on.
struct Owner : engine::Component {};
}  // namespace

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndPassesItsQuarterAndMidpoint) {
  using T = Easing::Type;
  // Expected heights at a quarter and at half of the way; QuadraticIn, for example, gives 0.25² =
  // 0.0625 and 0.5² = 0.25. The quarter is needed because the InOut curves all pass 0.5 in the
  // middle and could not be told apart there.
  const struct {
    T type;
    float quarter, half;
  } curves[] = {
      {T::QuadraticIn, 0.062500f, 0.250000f},     {T::QuadraticOut, 0.437500f, 0.750000f},
      {T::QuadraticInOut, 0.125000f, 0.500000f},  {T::CubicIn, 0.015625f, 0.125000f},
      {T::CubicOut, 0.578125f, 0.875000f},        {T::CubicInOut, 0.062500f, 0.500000f},
      {T::QuarticIn, 0.003906f, 0.062500f},       {T::QuarticOut, 0.683594f, 0.937500f},
      {T::QuarticInOut, 0.031250f, 0.500000f},    {T::SinusoidalIn, 0.076120f, 0.292893f},
      {T::SinusoidalOut, 0.382683f, 0.707107f},   {T::SinusoidalInOut, 0.146447f, 0.500000f},
      {T::ExponentialIn, 0.005524f, 0.031250f},   {T::ExponentialOut, 0.823223f, 0.968750f},
      {T::ExponentialInOut, 0.015625f, 0.500000f}, {T::CircularIn, 0.031754f, 0.133975f},
      {T::CircularOut, 0.661438f, 0.866025f},     {T::CircularInOut, 0.066987f, 0.500000f},
      {T::ElasticIn, 0.003906f, 0.000000f},       {T::ElasticOut, 1.125000f, 1.000000f},
      {T::ElasticInOut, 0.000000f, 0.500000f},    {T::BackIn, -0.064137f, -0.087698f},
      {T::BackOut, 0.817410f, 1.087697f},         {T::BackInOut, -0.099682f, 0.500000f},
      {T::BounceIn, 0.027344f, 0.234375f},        {T::BounceOut, 0.472656f, 0.765625f},
      {T::BounceInOut, 0.117188f, 0.500000f},
  };
  // Together with the lookup of each type below, the equal size shows that the map holds these
  // curves and no others. Linear has no entry, so code that looks up a curve must handle it
  // separately.
  EXPECT_EQ(Easing::interpolation.size(), std::size(curves));
  EXPECT_EQ(Easing::interpolation.count(T::Linear), 0u);
  for (const auto& c : curves) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ASSERT_EQ(Easing::interpolation.count(c.type), 1u);
    const Easing::Curve curve = Easing::interpolation.at(c.type);
    EXPECT_NEAR(curve(0.f), 0.f, 1e-6f);
    EXPECT_NEAR(curve(1.f), 1.f, 1e-6f);
    // Looser than at the ends, since the table's figures are rounded to six decimals.
    EXPECT_NEAR(curve(0.25f), c.quarter, 2e-5f);
    EXPECT_NEAR(curve(0.5f), c.half, 2e-5f);
  }
}

TEST(MathUtilities, CoserpStartsSlowAndEndsAtTheEnd) {
  EXPECT_FLOAT_EQ(MathUtilities::Coserp(15.f, 35.f, 0.f), 15.f);
  // The factor is 1 - cos(t * 90°), so half way it is about 0.293 and the value about 20.86, below
  // the linear middle of 25.
  EXPECT_NEAR(MathUtilities::Coserp(15.f, 35.f, 0.5f), 15.f + 20.f * (1.f - 0.70710678f), 1e-4f);
  EXPECT_FLOAT_EQ(MathUtilities::Coserp(15.f, 35.f, 1.f), 35.f);
}

// Tweens started between frames of a 1/60 s headless run; every value is
// recorded with the game time it arrived at.
class ValueTweenTest : public HeadlessTest {
 protected:
  struct Sample {
    double time;
    float value;
  };

  void SetUp() override {
    runtime().Build([&] { owner = runtime().CreateObject("owner")->AddComponent<Owner>(); });
    StepFrames(1);
  }
  ComponentExtension::ValueCallback Record() {
    return [this](float v) { samples.push_back({time().time, v}); };
  }
  ComponentExtension::CompletionCallback CountCompletion() {
    return [this] {
      ++completions;
      // Keeps how many values had arrived by then. If it still equals the size of the list at the
      // end of the test, no value came after the completion.
      valuesBeforeCompletion = samples.size();
    };
  }

  Owner* owner = nullptr;
  std::vector<Sample> samples;
  int completions = 0;
  size_t valuesBeforeCompletion = 0;
};

TEST_F(ValueTweenTest, RunsFromTheStartValueInItsFirstFrameToTheExactEndValueThenCompletesOnce) {
  const double startedAt = time().time;
  // 0.11 s is not a whole number of frames: the last frame overshoots it.
  ComponentExtension::Tween(*owner, 2.f, 12.f, 0.11f, Record(), CountCompletion());
  ASSERT_EQ(samples.size(), 1u) << "the first value arrives at once";
  EXPECT_FLOAT_EQ(samples[0].value, 2.f);
  StepSeconds(0.5f);
  ASSERT_GE(samples.size(), 3u);
  EXPECT_EQ(samples.back().value, 12.f);
  // 0.11 s is 6.6 frames, so the tween ends in the seventh, at about 0.117 s.
  EXPECT_NEAR(samples.back().time - startedAt, 7.0 / 60.0, 1e-6) << "ends in the first frame past the duration";
  // The last sample is left out because it is set to the end value and does not lie on the line.
  // Sample 1 should be 2 + 10 * (1/60) / 0.11, about 3.52, and sample 6 about 11.09.
  for (size_t i = 1; i + 1 < samples.size(); ++i) {
    EXPECT_GT(samples[i].value, samples[i - 1].value);
    EXPECT_NEAR(samples[i].value, 2.f + 10.f * static_cast<float>(i) / 60.f / 0.11f, 1e-3f) << "linear by default";
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(valuesBeforeCompletion, samples.size()) << "the end value comes before the completion";
}

TEST_F(ValueTweenTest, AnEasedTweenFollowsItsCurveWithTheFactorHeldBetweenZeroAndOne) {
  ComponentExtension::Tween(*owner, 0.f, 100.f, 1.f, Record(), Easing::Type::QuadraticIn);
  StepSeconds(1.2f);
  ASSERT_GT(samples.size(), 31u);
  // Sample 0 arrives at the start, so sample 30 is the one at 0.5 s.
  EXPECT_NEAR(samples[30].value, 25.f, 0.01f) << "half way in time, a quarter of the way in value";

  samples.clear();
  // This curve leaves the range on its own: at a quarter it is about -0.1, which would give a
  // value near -10. The tween has to hold the factor at 0 and 1.
  ComponentExtension::Tween(*owner, 0.f, 100.f, 1.f, Record(), Easing::Type::BackInOut);
  StepSeconds(1.2f);
  bool dipped = false, overshot = false;
  for (const Sample& s : samples) {
    dipped = dipped || s.value < 0.f;
    overshot = overshot || s.value > 100.f;
  }
  EXPECT_FALSE(dipped);
  EXPECT_FALSE(overshot);
  EXPECT_EQ(samples.back().value, 100.f);
}

TEST_F(ValueTweenTest, ADurationOfZeroOrLessEndsAtOnceOnItsEndValue) {
  for (const float duration : {0.f, -1.f}) {
    SCOPED_TRACE(duration);
    samples.clear();
    completions = 0;
    ComponentExtension::Tween(*owner, 3.f, 7.f, duration, Record(), CountCompletion(), Easing::Type::CubicOut);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].value, 7.f);
    EXPECT_EQ(completions, 1);
    // Further frames show that no tween was left running behind the immediate finish.
    StepFrames(3);
    EXPECT_EQ(samples.size(), 1u);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(ValueTweenTest, WithoutAValueCallbackItStillCompletesAfterItsDuration) {
  ComponentExtension::Tween(*owner, 0.f, 1.f, 0.5f, nullptr, CountCompletion());
  // The two checks fall at 0.4 s and 0.6 s, on either side of the 0.5 s duration.
  StepSeconds(0.4f);
  EXPECT_EQ(completions, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(completions, 1);
}
