/*
 * Builds each kind of tween as a TweenState and hands it to the TweenSystem, which answers with a
 * small handle. A creator stores the object and the target value only; the start value is read in
 * Begin, when the system first starts the tween. After that Apply writes blended values and
 * ApplyEnd writes a stored end exactly. Handle methods look the state up again on each call
 * through state(), so a chain of setters does nothing once the tween has ended. States refer to
 * their transform, image or label without owning it, and the system checks the link before it lets
 * them write.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/ui/ui_widgets.h"
#include "platform/tween/tween_system.h"

namespace engine {
namespace {

TweenSystem& SystemOf(Runtime& runtime) { return runtime.system<TweenSystem>(); }

// Without a link the state keeps a default HandleId; LinkAlive takes a serial of 0 to mean there
// is nothing to watch. A negative duration becomes 0.
Tween Start(Runtime& runtime, std::unique_ptr<TweenState> state, const Tracked* link, const void* target, float duration) {
  state->link = link ? link->handleId() : HandleId{};
  state->target = target;
  state->duration = std::max(0.f, duration);
  return SystemOf(runtime).Add(std::move(state));
}

// Transforms ------------------------------------------------------------------

enum class TransformProperty { Position, LocalPosition, Rotation, LocalRotation, Scale };

// One state serves five properties. Position and scale use from and to, rotations use rotationFrom
// and rotationTo, and the pair not in use keeps its defaults.
struct TransformTween : TweenState {
  TransformTween(Transform& t, TransformProperty p, Vec3 target) : transform(t), property(p), to(target) {}
  TransformTween(Transform& t, TransformProperty p, Quat target) : transform(t), property(p), rotationTo(target) {}

  // For the vector properties both quaternions are still the identity here, so their dot product
  // is 1 and the sign test changes nothing.
  void Begin() override {
    switch (property) {
      case TransformProperty::Position: from = transform.position(); break;
      case TransformProperty::LocalPosition: from = transform.localPosition(); break;
      case TransformProperty::Scale: from = transform.localScale(); break;
      case TransformProperty::Rotation: rotationFrom = transform.rotation(); break;
      case TransformProperty::LocalRotation: rotationFrom = transform.localRotation(); break;
    }
    // The shortest way: aim at whichever of the two equal quaternions is nearer.
    if (glm::dot(rotationFrom, rotationTo) < 0.f) rotationTo = -rotationTo;
  }
  // An ease that overshoots passes k beyond 1, and vectors then run past the target: from 2 to 6
  // at k = 1.1 writes 6.4. The slerp result is normalized so that rounding does not leave the
  // rotation off unit length.
  void Apply(float k) override {
    if (property == TransformProperty::Rotation || property == TransformProperty::LocalRotation)
      Write(glm::normalize(glm::slerp(rotationFrom, rotationTo, k)));
    else
      Write(from + (to - from) * k);
  }
  // Writes the stored value instead of a blend, so rounding leaves no remainder. A rotationTo
  // negated in Begin is still the same rotation.
  void ApplyEnd(bool atEnd) override {
    if (property == TransformProperty::Rotation || property == TransformProperty::LocalRotation)
      Write(atEnd ? rotationTo : rotationFrom);
    else
      Write(atEnd ? to : from);
  }
  // The last branch takes whatever the others did not, so a new vector property needs a branch
  // here as well as a case in Begin.
  void Write(const Vec3& v) {
    if (property == TransformProperty::Position) transform.SetPosition(v);
    else if (property == TransformProperty::LocalPosition) transform.SetLocalPosition(v);
    else transform.SetLocalScale(v);
  }
  void Write(const Quat& q) {
    if (property == TransformProperty::Rotation) transform.SetRotation(q);
    else transform.SetLocalRotation(q);
  }

  Transform& transform;
  TransformProperty property;
  Vec3 from{0.f}, to{0.f};
  Quat rotationFrom = IdentityRotation(), rotationTo = IdentityRotation();
};

// The link is the owning object but the target is the transform's address, so KillTweensOf finds
// these tweens by the transform, not by its object.
Tween StartTransform(Transform& t, std::unique_ptr<TransformTween> state, float duration) {
  return Start(t.object().runtime(), std::move(state), &t.object(), &t, duration);
}

// Floats, colours, text ----------------------------------------------------------

struct FloatTween : TweenState {
  FloatTween(std::function<float()> g, std::function<void(float)> s, float target)
      : get(std::move(g)), set(std::move(s)), to(target) {}
  // The getter runs once. A change made elsewhere to the value during the tween is overwritten by
  // the next set.
  void Begin() override { from = get(); }
  void Apply(float k) override { set(from + (to - from) * k); }
  void ApplyEnd(bool atEnd) override { set(atEnd ? to : from); }

  std::function<float()> get;
  std::function<void(float)> set;
  float from = 0.f, to;
};

struct ColorTween : TweenState {
  ColorTween(Image& i, Color target, bool alpha) : image(i), to(target), alphaOnly(alpha) {}
  void Begin() override {
    from = image.color;
    // The creator of a fade gives only the alpha. Copying the other channels makes their
    // differences zero: an image at (1, 0, 0, 1) fading to 0.5 aims at (1, 0, 0, 0.5).
    if (alphaOnly) to = {from.r, from.g, from.b, to.a};
  }
  void Apply(float k) override {
    image.color = {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
                   from.a + (to.a - from.a) * k};
  }
  void ApplyEnd(bool atEnd) override { image.color = atEnd ? to : from; }

  Image& image;
  Color from, to;
  bool alphaOnly;
};

// A UTF-8 text cut into its code points.
std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A byte that
    // fits no pattern, such as a stray continuation byte, counts as one, which keeps the loop
    // moving.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    // At the end of the text substr returns what is left, so a sequence cut short becomes a
    // shorter last piece.
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

struct TextTween : TweenState {
  TextTween(Label& l, std::string target) : label(l), toText(std::move(target)), to(CodePoints(toText)) {}
  void Begin() override {
    fromText = label.text;
    from = CodePoints(fromText);
    // No count is ever -1, so the next Apply is sure to write the label.
    shown = -1;
  }
  void Apply(float k) override {
    const size_t length = std::max(from.size(), to.size());
    // The clamp keeps an overshooting ease from giving a count outside 0..length. With three
    // characters, k = 0.5 gives 1.5, which rounds to 2 replaced.
    const int replaced = static_cast<int>(std::lround(std::clamp(k, 0.f, 1.f) * static_cast<float>(length)));
    // Many frames fall on the same count; they skip building the string and writing the label.
    if (replaced == shown) return;
    shown = replaced;
    std::string text;
    for (size_t i = 0; i < length; ++i) {
      const std::vector<std::string>& source = static_cast<int>(i) < replaced ? to : from;
      // Past the end of the shorter text nothing is added: "hello" to "hi" with three replaced
      // gives "hilo".
      if (i < source.size()) text += source[i];
    }
    label.text = std::move(text);
  }
  void ApplyEnd(bool atEnd) override {
    label.text = atEnd ? toText : fromText;
    // The label now holds a whole text that the last count does not describe, so the next loop
    // must write again.
    shown = -1;
  }

  Label& label;
  // toText must stay declared before to: members are initialized in this order, and the
  // constructor cuts to out of toText.
  std::string fromText, toText;
  std::vector<std::string> from, to;
  int shown = -1;
};

}  // namespace

// Creators ----------------------------------------------------------------------

Tween Tween::Move(Transform& t, const Vec3& target, float duration) {
  return StartTransform(t, std::make_unique<TransformTween>(t, TransformProperty::Position, target), duration);
}
Tween Tween::MoveLocal(Transform& t, const Vec3& target, float duration) {
  return StartTransform(t, std::make_unique<TransformTween>(t, TransformProperty::LocalPosition, target), duration);
}
// The target is normalized because slerp expects unit quaternions and ApplyEnd writes the target
// as it is.
Tween Tween::Rotate(Transform& t, const Quat& target, float duration) {
  return StartTransform(t, std::make_unique<TransformTween>(t, TransformProperty::Rotation, glm::normalize(target)), duration);
}
Tween Tween::RotateLocal(Transform& t, const Quat& target, float duration) {
  return StartTransform(t, std::make_unique<TransformTween>(t, TransformProperty::LocalRotation, glm::normalize(target)),
                        duration);
}
// The angles become one rotation before the tween starts, so full turns are lost: from no
// rotation, 350 degrees about one axis runs 10 degrees the other way.
Tween Tween::RotateLocal(Transform& t, const Vec3& euler, float duration) { return RotateLocal(t, FromEuler(euler), duration); }
Tween Tween::Scale(Transform& t, const Vec3& target, float duration) {
  return StartTransform(t, std::make_unique<TransformTween>(t, TransformProperty::Scale, target), duration);
}
Tween Tween::Scale(Transform& t, float target, float duration) { return Scale(t, Vec3(target), duration); }

Tween Tween::Fill(Image& image, float target, float duration) {
  // Both lambdas keep this bare pointer. The link to the image ends the tween before they would
  // run on a destroyed one.
  Image* i = &image;
  auto state = std::make_unique<FloatTween>([i] { return i->fillAmount(); }, [i](float v) { i->SetFillAmount(v); }, target);
  return Start(image.runtime(), std::move(state), &image, &image, duration);
}
Tween Tween::Tint(Image& image, const Color& target, float duration) {
  return Start(image.runtime(), std::make_unique<ColorTween>(image, target, false), &image, &image, duration);
}
// The zero colour channels are placeholders that Begin replaces with the image's own.
Tween Tween::Fade(Image& image, float alpha, float duration) {
  return Start(image.runtime(), std::make_unique<ColorTween>(image, Color{0.f, 0.f, 0.f, alpha}, true), &image, &image,
               duration);
}
Tween Tween::Text(Label& label, std::string target, float duration) {
  return Start(label.runtime(), std::make_unique<TextTween>(label, std::move(target)), &label, &label, duration);
}
// With no link, whatever the two functions capture must outlive the tween unless SetLink is
// called. With no target, KillTweensOf cannot find it until SetTarget gives one.
Tween Tween::Float(std::function<float()> get, std::function<void(float)> set, float target, float duration) {
  return Start(Runtime::Current(), std::make_unique<FloatTween>(std::move(get), std::move(set), target), nullptr, nullptr,
               duration);
}

int Tween::KillTweensOf(const void* target, bool complete) {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->KillTweensOf(target, complete) : 0;
}

bool Tween::IsTweening(const void* target) {
  TweenSystem* system = TweenSystem::Current();
  return system && system->IsTweening(target);
}

// Handle ------------------------------------------------------------------------

TweenState* Tween::state() const {
  // The serial keeps a handle from reaching into the system of another runtime, and the generation
  // keeps it from taking a later tween in the same slot for its own. An ended state may still sit
  // in its slot until Release, so it is turned away here.
  TweenSystem* system = TweenSystem::Current();
  if (!system || system->serial() != system_) return nullptr;
  TweenState* s = system->Find(slot_, generation_);
  return s && !s->ended ? s : nullptr;
}

// TweenState::Eased tries customEase, then curve, then ease. Each overload clears whatever would
// win over the one it sets.
Tween& Tween::SetEase(Ease ease) {
  if (TweenState* s = state()) {
    s->ease = ease;
    s->curve.reset();
    s->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(EaseCurve curve) {
  if (TweenState* s = state()) {
    s->curve = std::move(curve);
    s->customEase = nullptr;
  }
  return *this;
}
// An empty function leaves both higher choices unset, so the tween falls back to its named ease.
Tween& Tween::SetEase(std::function<float(float)> ease) {
  if (TweenState* s = state()) {
    s->curve.reset();
    s->customEase = std::move(ease);
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (TweenState* s = state()) s->unscaled = unscaledTime;
  return *this;
}
// Replaces the delay still left instead of adding to it, and is ignored once the start value has
// been taken.
Tween& Tween::SetDelay(float seconds) {
  if (TweenState* s = state(); s && !s->started) s->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenState* s = state()) {
    // Any negative count becomes -1 and 0 becomes 1, so a tween runs at least once.
    s->loops = loops < 0 ? -1 : std::max(1, loops);
    s->loopType = type;
  }
  return *this;
}
Tween& Tween::SetLink(const Tracked& link) {
  if (TweenState* s = state()) s->link = link.handleId();
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (TweenState* s = state()) s->target = target;
  return *this;
}
// Holds one callback, so a second call replaces the first. Set after the tween has started, it is
// not run.
Tween& Tween::OnStart(std::function<void()> callback) {
  if (TweenState* s = state()) s->onStart = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (TweenState* s = state()) s->onComplete = std::move(callback);
  return *this;
}

// With complete set, OnComplete runs before this returns. The state is freed later by the system's
// Release, so a tween may be killed from its own callback.
void Tween::Kill(bool complete) {
  if (TweenState* s = state()) TweenSystem::Current()->End(*s, complete);
}
// A paused tween counts neither delay nor duration, but its link is still checked each frame.
void Tween::Pause() {
  if (TweenState* s = state()) s->paused = true;
}
void Tween::Play() {
  if (TweenState* s = state()) s->paused = false;
}
bool Tween::active() const { return state() != nullptr; }

}  // namespace engine
