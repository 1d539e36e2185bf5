// The easing curves of the value tween (component_extension.h): each eased type
// maps progress k in 0..1 to a factor, 0 at 0 and 1 at 1 (back and elastic
// curves overshoot in between). Linear has no entry in the table: the tween
// uses k itself.
#pragma once

#include <cstdint>
#include <map>

struct Easing {
  enum class Type : int32_t {
    Linear = -1,
    QuadraticIn = 0, QuadraticOut, QuadraticInOut,
    CubicIn, CubicOut, CubicInOut,
    QuarticIn, QuarticOut, QuarticInOut,
    SinusoidalIn, SinusoidalOut, SinusoidalInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    CircularIn, CircularOut, CircularInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
  };
  using Curve = float (*)(float k);

  // The curve of every eased type, QuadraticIn to BounceInOut.
  static const std::map<Type, Curve> interpolation;
};
