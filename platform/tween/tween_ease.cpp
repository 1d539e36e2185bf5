/*
 * Computes eased factors in two ways: EvaluateEase picks a formula for a named ease, and EaseCurve
 * interpolates between keyframes. Many named eases start from an in-curve; the out form mirrors it
 * as 1 - in(1 - k), and InOut joins two half-size copies. EaseCurve sorts its keys on construction
 * and leaves them fixed, so Evaluate can search them by bisection and copies can share them.
 */
#include "platform/tween/tween_ease.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/base/math.h"

namespace engine {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four upward parabolas of the same steepness that meet at height 1, with low points at 0, 0.75,
// 0.9375 and 0.984375. At k = 1 the last one gives 0.015625 + 0.984375 = 1.
float BounceOut(float k) {
  if (k < 1.f / 2.75f) return 7.5625f * k * k;
  if (k < 2.f / 2.75f) {
    k -= 1.5f / 2.75f;
    return 7.5625f * k * k + 0.75f;
  }
  if (k < 2.5f / 2.75f) {
    k -= 2.25f / 2.75f;
    return 7.5625f * k * k + 0.9375f;
  }
  k -= 2.625f / 2.75f;
  return 7.5625f * k * k + 0.984375f;
}

float ElasticIn(float k) {
  // The ends are returned directly because the formula misses them: at k = 0 it gives about
  // -0.001.
  if (k <= 0.f || k >= 1.f) return k <= 0.f ? 0.f : 1.f;
  return -std::pow(2.f, 10.f * (k - 1.f)) * std::sin((k - 1.1f) * 2.f * kPi / 0.4f);
}

float ElasticOut(float k) { return 1.f - ElasticIn(1.f - k); }

// In-out from an in-curve: the in half, then the mirrored out half.
template <class F>
float InOut(F in, float k) {
  // The halves meet at 0.5 as long as in(1) is 1. With a square, k = 0.25 gives 0.125 and k = 0.75
  // gives 0.875.
  return k < 0.5f ? 0.5f * in(2.f * k) : 1.f - 0.5f * in(2.f - 2.f * k);
}

float Power(float k, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= k;
  return r;
}
}  // namespace

float EvaluateEase(Ease ease, float k) {
  k = std::clamp(k, 0.f, 1.f);
  // Returns a curve for the given exponent. The inner lambda must capture n by value, since it is
  // used after this call has returned.
  auto power = [](int n) { return [n](float x) { return Power(x, n); }; };
  // The power is still about 0.001 at x = 0, so 0 is handled apart to start exactly there.
  auto expoIn = [](float x) { return x <= 0.f ? 0.f : std::pow(2.f, 10.f * (x - 1.f)); };
  auto circIn = [](float x) { return 1.f - std::sqrt(std::max(0.f, 1.f - x * x)); };
  // Below zero until x passes s / (s + 1): with s = 1.70158, x = 0.5 gives about -0.088.
  auto backIn = [](float s) { return [s](float x) { return x * x * ((s + 1.f) * x - s); }; };
  auto bounceIn = [](float x) { return 1.f - BounceOut(1.f - x); };
  auto sineIn = [](float x) { return 1.f - std::cos(x * kPi * 0.5f); };
  auto out = [k](auto in) { return 1.f - in(1.f - k); };
  switch (ease) {
    case Ease::Linear: return k;
    case Ease::InSine: return sineIn(k);
    case Ease::OutSine: return std::sin(k * kPi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(kPi * k));
    case Ease::InQuad: return k * k;
    case Ease::OutQuad: return k * (2.f - k);
    case Ease::InOutQuad: return InOut(power(2), k);
    case Ease::InCubic: return Power(k, 3);
    case Ease::OutCubic: return out(power(3));
    case Ease::InOutCubic: return InOut(power(3), k);
    case Ease::InQuart: return Power(k, 4);
    case Ease::OutQuart: return out(power(4));
    case Ease::InOutQuart: return InOut(power(4), k);
    case Ease::InQuint: return Power(k, 5);
    case Ease::OutQuint: return out(power(5));
    case Ease::InOutQuint: return InOut(power(5), k);
    case Ease::InExpo: return expoIn(k);
    case Ease::OutExpo: return k >= 1.f ? 1.f : out(expoIn);
    case Ease::InOutExpo: return k <= 0.f || k >= 1.f ? k : InOut(expoIn, k);
    case Ease::InCirc: return circIn(k);
    case Ease::OutCirc: return out(circIn);
    case Ease::InOutCirc: return InOut(circIn, k);
    case Ease::InElastic: return ElasticIn(k);
    case Ease::OutElastic: return ElasticOut(k);
    case Ease::InOutElastic: return InOut(ElasticIn, k);
    case Ease::InBack: return backIn(kBack)(k);
    case Ease::OutBack: return out(backIn(kBack));
    case Ease::InOutBack: return InOut(backIn(kBackInOut), k);
    case Ease::InBounce: return bounceIn(k);
    case Ease::OutBounce: return BounceOut(k);
    case Ease::InOutBounce: return InOut(bounceIn, k);
  }
  // Reached only by a value outside the enum, which eases as linear.
  return k;
}

// EaseCurve ------------------------------------------------------------------

EaseCurve::EaseCurve(std::vector<Key> keys) {
  // A stable sort keeps keys of equal time in the order given, so two such keys make a jump: the
  // curve arrives at the first and leaves from the last.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  // An empty list leaves keys_ null, so a non-null keys_ has at least one key and Evaluate may use
  // front and back.
  if (!keys.empty()) keys_ = std::make_shared<const std::vector<Key>>(std::move(keys));
}

const std::vector<EaseCurve::Key>& EaseCurve::keys() const {
  static const std::vector<Key> kNone;
  return keys_ ? *keys_ : kNone;
}

// Slopes are taken from the order given, before the constructor sorts, so points should come in
// rising time. For (0, 0), (0.5, 1), (1, 1) the slopes are 2, 1 and 0: an end point uses its one
// neighbour, and a span that is not positive gives 0.
EaseCurve EaseCurve::Through(const std::vector<std::pair<float, float>>& points) {
  std::vector<Key> keys;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const auto& prev = points[i > 0 ? i - 1 : i];
    const auto& next = points[i + 1 < n ? i + 1 : i];
    const float span = next.first - prev.first;
    const float slope = span > 0.f ? (next.second - prev.second) / span : 0.f;
    keys.push_back({points[i].first, points[i].second, slope, slope});
  }
  return EaseCurve(std::move(keys));
}

// One kept line, shared by every copy.
EaseCurve EaseCurve::Straight() {
  static const EaseCurve kStraight({{0.f, 0.f, 1.f, 1.f}, {1.f, 1.f, 1.f, 1.f}});
  return kStraight;
}

float EaseCurve::Evaluate(float time) const {
  if (!keys_) return time;
  const std::vector<Key>& keys = *keys_;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The two returns above leave time strictly between the first and last key, so next has a key
  // before it and is not the end.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.f) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Slopes are per unit of time while s runs 0..1 within the segment, hence the factor span.
  // Straight at 0.5 gives 0.125 + 0.5 - 0.125 = 0.5.
  return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * span * a.outSlope +
         (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * span * b.inSlope;
}

}  // namespace engine
