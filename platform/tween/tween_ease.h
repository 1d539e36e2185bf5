// Eases of the tweening library: named curves mapping progress k in 0..1 to an
// eased factor (0 at 0, 1 at 1; back and elastic curves overshoot between), in
// the common closed forms of the classic easing equations (back overshoot
// 1.70158, 2.5949095 for in-out; elastic period 0.4, amplitude 1), and a custom
// curve made of keyframes. A tween without an ease set uses kDefaultEase,
// OutQuad: k * (2 - k), fast at the start and settling at the end.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased factor of progress k (clamped to 0..1).
float EvaluateEase(Ease ease, float k);

// A curve through keyframes, each with a value and its slopes on either side;
// between two keys it is the cubic Hermite segment they define, before the
// first key and after the last it holds their values. Its keys are fixed once
// made and shared by its copies, so copying a curve (into every tween that
// eases by it) takes no heap call.
class EaseCurve {
 public:
  struct Key {
    float time = 0.f;
    float value = 0.f;
    float inSlope = 0.f;
    float outSlope = 0.f;
  };

  EaseCurve() = default;
  explicit EaseCurve(std::vector<Key> keys);
  // A curve through (time, value) points with slopes from the neighbouring points.
  static EaseCurve Through(const std::vector<std::pair<float, float>>& points);
  // The straight line from (0, 0) to (1, 1).
  static EaseCurve Straight();

  float Evaluate(float time) const;
  const std::vector<Key>& keys() const;

 private:
  std::shared_ptr<const std::vector<Key>> keys_;  // null: no keys
};

}  // namespace engine
