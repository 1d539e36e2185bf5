/*
 * Fills the table that turns an easing type into a plain function pointer. One template makes a
 * separate function for each library curve, because the Curve signature takes only k and leaves no
 * room to say which curve is meant.
 */
#include "world/easing.h"

#include "platform/tween/tween_ease.h"

namespace {

// The tweening library already holds the closed forms; each table entry is one of them.
template <engine::Ease E>
float Eased(float k) {
  return engine::EvaluateEase(E, k);
}

}  // namespace

// The tween treats a type without a row as linear, so a new type needs its own entry to have an
// effect. As an example, QuadraticIn at k 0.5 gives 0.25, so a tween from 0 to 10 sends 2.5 at
// half time. The map is built during static initialisation, so initialisers in other source files
// cannot count on it being filled.
const std::map<Easing::Type, Easing::Curve> Easing::interpolation = {
    {Type::QuadraticIn, Eased<engine::Ease::InQuad>},
    {Type::QuadraticOut, Eased<engine::Ease::OutQuad>},
    {Type::QuadraticInOut, Eased<engine::Ease::InOutQuad>},
    {Type::CubicIn, Eased<engine::Ease::InCubic>},
    {Type::CubicOut, Eased<engine::Ease::OutCubic>},
    {Type::CubicInOut, Eased<engine::Ease::InOutCubic>},
    {Type::QuarticIn, Eased<engine::Ease::InQuart>},
    {Type::QuarticOut, Eased<engine::Ease::OutQuart>},
    {Type::QuarticInOut, Eased<engine::Ease::InOutQuart>},
    {Type::SinusoidalIn, Eased<engine::Ease::InSine>},
    {Type::SinusoidalOut, Eased<engine::Ease::OutSine>},
    {Type::SinusoidalInOut, Eased<engine::Ease::InOutSine>},
    {Type::ExponentialIn, Eased<engine::Ease::InExpo>},
    {Type::ExponentialOut, Eased<engine::Ease::OutExpo>},
    {Type::ExponentialInOut, Eased<engine::Ease::InOutExpo>},
    {Type::CircularIn, Eased<engine::Ease::InCirc>},
    {Type::CircularOut, Eased<engine::Ease::OutCirc>},
    {Type::CircularInOut, Eased<engine::Ease::InOutCirc>},
    {Type::ElasticIn, Eased<engine::Ease::InElastic>},
    {Type::ElasticOut, Eased<engine::Ease::OutElastic>},
    {Type::ElasticInOut, Eased<engine::Ease::InOutElastic>},
    {Type::BackIn, Eased<engine::Ease::InBack>},
    {Type::BackOut, Eased<engine::Ease::OutBack>},
    {Type::BackInOut, Eased<engine::Ease::InOutBack>},
    {Type::BounceIn, Eased<engine::Ease::InBounce>},
    {Type::BounceOut, Eased<engine::Ease::OutBounce>},
    {Type::BounceInOut, Eased<engine::Ease::InOutBounce>},
};
