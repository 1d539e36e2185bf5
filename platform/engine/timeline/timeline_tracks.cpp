/*
 * Applies timeline tracks to scene objects while a player runs. MakeTrackRun picks a TrackRun by
 * the track's kind; most runs resolve their target once, in the constructor, and a missing one is
 * warned about there and then skipped quietly on later calls. Evaluate does the work each time the
 * play head moves. The runs that alter an object save its state just before their first change, so
 * that End can put it back. Light, fader, text and time runs share Weigh, which splits the result
 * between the clips and whatever weight they leave over.
 */
#include "platform/engine/timeline/timeline_tracks.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/engine/base/log.h"
#include "platform/engine/base/type_name.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/shot_camera.h"
#include "platform/engine/ui/ui_widgets.h"

namespace engine {
namespace {

// The clips' weights at a time, scaled down so they add up to at most 1.
struct Blend {
  // The pointers lead into the track's own clip vector, so they hold only while that vector is
  // unchanged. Clips with no weight are left out.
  component_storage::PooledVector<std::pair<const TimelineClip*, float>> parts;
  float total = 0.f;
};

// Into `b`, which a run keeps so that weighing each frame allocates nothing.
void Weigh(const std::vector<TimelineClip>& clips, double t, bool final, Blend& b) {
  b.parts.clear();
  b.total = 0.f;
  for (const TimelineClip& c : clips)
    if (const float w = c.Weight(t, final); w > 0.f) {
      b.parts.emplace_back(&c, w);
      b.total += w;
    }
  // Overlapping clips may add up to more than 1: 0.75 and 0.75 make 1.5, so each becomes 0.5 and
  // the total 1. A smaller sum stays as it is, so a lone clip at 0.4 leaves 0.6 for the original
  // value.
  if (b.total > 1.f) {
    for (auto& part : b.parts) part.second /= b.total;
    b.total = 1.f;
  }
}

Color Scaled(const Color& c, float w) { return {c.r * w, c.g * w, c.b * w, c.a * w}; }
Color Sum(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// The first component of the object that implements interface I.
template <class I>
std::pair<Ref<Component>, I*> FindInterface(SceneObject* object) {
  // A null object gives an empty pair. The Ref travels with the interface pointer because the
  // pointer alone cannot tell when its component is gone; callers test the Ref before they use the
  // interface.
  if (object)
    for (const auto& c : object->components())
      if (auto* i = dynamic_cast<I*>(c.get())) return {Ref<Component>(c.get()), i};
  return {{}, nullptr};
}

void Warn(const TimelinePlayer& player, const std::string& what) {
  const std::string name = player.asset() ? player.asset()->name : std::string("(no asset)");
  Log::Warning("timeline '" + name + "' on '" + player.object().name() + "': " + what);
}

// Activation -------------------------------------------------------------------

class ActivationRun : public TrackRun {
 public:
  ActivationRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track), object_(player.Resolve(track.binding)) {
    if (!object_) Warn(player, "no object '" + track.binding + "' for an activation track");
  }
  void Evaluate(double, double now, bool final) override {
    SceneObject* o = object_.get();
    if (!o) return;
    // Captured at the first Evaluate, not in the constructor, so the saved state is the one just
    // before this track touches the object.
    if (!captured_) {
      wasActive_ = o->activeSelf();
      captured_ = true;
    }
    // The track decides the active state for the whole play, not only inside clips: with a single
    // clip from 2 to 5, the object is off at 1, on at 3 and off again at 6.
    const bool on = std::any_of(track_.clips.begin(), track_.clips.end(), [&](const TimelineClip& c) { return c.Contains(now, final); });
    if (o->activeSelf() != on) o->SetActive(on);
  }
  void End() override {
    SceneObject* o = object_.get();
    // Without a single Evaluate nothing was captured, and then even the Active and Inactive
    // settings leave the object alone.
    if (!o || !captured_) return;
    switch (track_.postPlayback) {
      case PostPlayback::Revert: o->SetActive(wasActive_); break;
      case PostPlayback::Active: o->SetActive(true); break;
      case PostPlayback::Inactive: o->SetActive(false); break;
      // The object keeps the state the last Evaluate gave it.
      case PostPlayback::Leave: break;
    }
  }

 private:
  const TimelineTrack& track_;
  Ref<SceneObject> object_;
  bool captured_ = false;
  bool wasActive_ = false;
};

// Camera shots -------------------------------------------------------------------

class CameraShotRun : public TrackRun {
 public:
  CameraShotRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track) {
    for (const TimelineClip& c : track.clips) {
      SceneObject* o = player.Resolve(c.camera);
      ShotCamera* camera = o ? o->GetComponent<ShotCamera>() : nullptr;
      if (!camera) Warn(player, "no virtual camera on '" + c.camera + "' for a camera shot");
      // A missing camera still gets an entry, since cameras_ and the track's clips are read with
      // the same index.
      cameras_.emplace_back(camera);
    }
  }
  void Evaluate(double, double now, bool final) override {
    auto& wanted = wanted_;
    wanted.clear();
    // Two clips on the same camera at the same time give one entry, so the camera is raised once.
    for (size_t i = 0; i < track_.clips.size(); ++i)
      if (ShotCamera* c = cameras_[i].get(); c && track_.clips[i].Contains(now, final) &&
                                                std::find(wanted.begin(), wanted.end(), c) == wanted.end())
        wanted.push_back(c);
    // Cameras whose shots are over get their saved priority back and leave the list; destroyed
    // ones just leave. A camera that is still wanted keeps its entry, and with it the priority
    // from before the timeline raised it.
    std::erase_if(raised_, [&](const Raised& r) {
      ShotCamera* c = r.camera.get();
      if (!c) return true;
      if (std::find(wanted.begin(), wanted.end(), c) != wanted.end()) return false;
      c->SetPriority(r.priority);
      return true;
    });
    // Only cameras not yet in raised_ are saved and raised. A camera of priority 10 is stored with
    // 10; if it were stored again on the next frame, the saved value would be
    // kTimelineShotPriority and the 10 would be lost.
    for (ShotCamera* c : wanted)
      if (std::none_of(raised_.begin(), raised_.end(), [&](const Raised& r) { return r.camera.get() == c; })) {
        raised_.push_back({c, c->priority()});
        c->SetPriority(kTimelineShotPriority);
      }
  }
  void End() override {
    for (const Raised& r : raised_)
      if (ShotCamera* c = r.camera.get()) c->SetPriority(r.priority);
    // With the list empty, a second End changes no priorities.
    raised_.clear();
  }

 private:
  struct Raised {
    Ref<ShotCamera> camera;
    int priority;
  };
  const TimelineTrack& track_;
  component_storage::PooledVector<Ref<ShotCamera>> cameras_;  // per clip
  // Raw pointers are enough here because each Evaluate refills the list from the checked handles
  // in cameras_.
  component_storage::PooledVector<ShotCamera*> wanted_;       // this frame's, kept to reuse
  component_storage::PooledVector<Raised> raised_;
};

// Signals ------------------------------------------------------------------------

class SignalRun : public TrackRun {
 public:
  SignalRun(TimelinePlayer& player, const TimelineTrack& track)
      : player_(player), track_(track), object_(player.Resolve(track.binding)), session_(player.session()) {
    if (!object_) Warn(player, "no object '" + track.binding + "' for a signal track");
  }
  void Evaluate(double previous, double now, bool) override {
    for (const TimelineMarker& m : track_.markers) {
      // The interval is open at the start and closed at the end, so neighbouring steps fire a
      // marker once: one at 2.0 fires in the step from 1.9 to 2.0 and not in the step from 2.0 to
      // 2.1. Markers fire in list order, not sorted by time.
      if (m.time <= previous || m.time > now) continue;
      Fire(m);
      if (player_.session() != session_) return;  // the signal stopped or restarted the player
    }
  }
  void End() override {}

 private:
  void Fire(const TimelineMarker& m) {
    SceneObject* o = object_.get();
    if (!o) return;
    for (const auto& owned : o->components()) {
      Component* c = owned.get();
      // An empty component name accepts any type. Otherwise the object's exact runtime type must
      // match, so the name of a base class does not find a derived component.
      if (c->destroyed() || (!m.component.empty() && DemangledName(typeid(*c)) != m.component)) continue;
      // The first match takes the signal and the search ends. Returning straight after the call
      // also means the loop never goes on over a component list that the operation may have
      // changed.
      if (c->HasOperation(m.operation)) {
        c->CallOperation(m.operation);
        return;
      }
    }
    Warn(player_, "no component" + (m.component.empty() ? std::string() : " " + m.component) + " on '" + o->name() +
                      "' has the operation '" + m.operation + "'");
  }

  TimelinePlayer& player_;
  const TimelineTrack& track_;
  Ref<SceneObject> object_;
  // The session at the time this run was made; a different value on the player means this run's
  // play is over.
  uint64_t session_;
};

// Time dilation --------------------------------------------------------------------

class TimeDilationRun : public TrackRun {
 public:
  TimeDilationRun(TimelinePlayer& player, const TimelineTrack& track) : player_(player), track_(track) {}
  void Evaluate(double, double now, bool final) override {
    // The time scale belongs to the whole runtime, so evaluating in any state but Playing must not
    // touch it.
    if (player_.state() != PlayState::Playing) return;
    Weigh(track_.clips, now, final, blend_);
    const Blend& b = blend_;
    // The weight that clips leave over counts as normal speed: a clip with timeScale 0.2 at weight
    // 0.5 gives 0.5 + 0.5 * 0.2 = 0.6.
    float scale = 1.f - b.total;
    for (const auto& [clip, w] : b.parts) scale += w * clip->timeScale;
    // Clips with negative scales can pull the sum below zero; time then stands still instead of
    // running backwards.
    player_.runtime().time().timeScale = std::max(0.f, scale);
  }
  // This run captures nothing: 1 is its resting value, both in a pause and at the end. After a
  // pause, the next Evaluate in the Playing state sets the blended scale again.
  void Pause() override { player_.runtime().time().timeScale = 1.f; }
  void End() override { player_.runtime().time().timeScale = 1.f; }

 private:
  TimelinePlayer& player_;
  const TimelineTrack& track_;
  Blend blend_;
};

// Lights -------------------------------------------------------------------------

class LightRun : public TrackRun {
 public:
  LightRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track) {
    // Both members come from the same component: owner_ tells whether it still exists, light_ is
    // how it is used. Each use of light_ after construction is guarded by owner_.
    std::tie(owner_, light_) = FindInterface<LightTarget>(player.Resolve(track.binding));
    if (!light_) Warn(player, "no light target on '" + track.binding + "'");
  }
  void Evaluate(double, double now, bool final) override {
    if (!owner_) return;
    if (!captured_) {
      original_ = light_->lightState();
      captured_ = true;
    }
    Weigh(track_.clips, now, final, blend_);
    const Blend& b = blend_;
    const float rest = 1.f - b.total;
    // Start with the original's share, then add each clip's. With an original intensity of 2 and a
    // clip of 6 at weight 0.25, the result is 1.5 + 1.5 = 3.
    LightState s{Scaled(original_.color, rest), original_.intensity * rest, original_.bounceIntensity * rest,
                 original_.range * rest};
    for (const auto& [clip, w] : b.parts) {
      // A value the clip does not set falls back to the original, so its share is filled in and
      // that property stays unchanged while the others blend.
      s.color = Sum(s.color, Scaled(clip->color.value_or(original_.color), w));
      s.intensity += w * clip->intensity.value_or(original_.intensity);
      s.bounceIntensity += w * clip->bounceIntensity.value_or(original_.bounceIntensity);
      s.range += w * clip->range.value_or(original_.range);
    }
    light_->SetLightState(s);
  }
  void End() override {
    if (owner_ && captured_) light_->SetLightState(original_);
  }

 private:
  const TimelineTrack& track_;
  Blend blend_;
  Ref<Component> owner_;
  LightTarget* light_ = nullptr;
  LightState original_;
  bool captured_ = false;
};

// Screen fader -------------------------------------------------------------------

class ScreenFaderRun : public TrackRun {
 public:
  ScreenFaderRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track) {
    SceneObject* o = player.Resolve(track.binding);
    image_ = o ? o->GetComponent<Image>() : nullptr;
    if (!image_) Warn(player, "no image on '" + track.binding + "' for a screen fader");
  }
  void Evaluate(double, double now, bool final) override {
    Image* image = image_.get();
    if (!image) return;
    if (!captured_) {
      original_ = image->color;
      captured_ = true;
    }
    Weigh(track_.clips, now, final, blend_);
    const Blend& b = blend_;
    // Alpha blends like the other channels: from a transparent image to an opaque clip colour at
    // weight 0.3, alpha is 0.3. The blend starts from the captured colour, not the current one, so
    // frames do not build on each other.
    Color c = Scaled(original_, 1.f - b.total);
    for (const auto& [clip, w] : b.parts) c = Sum(c, Scaled(clip->color.value_or(original_), w));
    image->color = c;
  }
  void End() override {
    if (Image* image = image_.get(); image && captured_) image->color = original_;
  }

 private:
  const TimelineTrack& track_;
  Blend blend_;
  Ref<Image> image_;
  Color original_;
  bool captured_ = false;
};

// Text switcher ------------------------------------------------------------------

class TextSwitcherRun : public TrackRun {
 public:
  TextSwitcherRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track) {
    SceneObject* o = player.Resolve(track.binding);
    label_ = o ? o->GetComponent<Label>() : nullptr;
    if (!label_) Warn(player, "no label on '" + track.binding + "' for a text switcher");
  }
  void Evaluate(double, double now, bool final) override {
    Label* label = label_.get();
    if (!label) return;
    if (!captured_) {
      text_ = label->text;
      color_ = label->color;
      fontSize_ = label->fontSize;
      captured_ = true;
    }
    Weigh(track_.clips, now, final, blend_);
    const Blend& b = blend_;
    Color c = Scaled(color_, 1.f - b.total);
    float size = fontSize_ * (1.f - b.total);
    // Colour and size blend, but text cannot, so the heaviest clip supplies it. The comparison
    // below is strict, which gives a tie to the clip that comes first in the track.
    const TimelineClip* strongest = nullptr;
    float strongestWeight = 0.f;
    for (const auto& [clip, w] : b.parts) {
      c = Sum(c, Scaled(clip->color.value_or(color_), w));
      size += w * clip->fontSize.value_or(fontSize_);
      if (w > strongestWeight) {
        strongest = clip;
        strongestWeight = w;
      }
    }
    label->color = c;
    label->fontSize = size;
    // Between clips the parts are empty and the captured text returns, along with the original
    // colour and size.
    label->text = strongest ? strongest->text : text_;
  }
  void End() override {
    Label* label = label_.get();
    if (!label || !captured_) return;
    label->text = text_;
    label->color = color_;
    label->fontSize = fontSize_;
  }

 private:
  const TimelineTrack& track_;
  Blend blend_;
  Ref<Label> label_;
  std::string text_;
  Color color_;
  float fontSize_ = 0.f;
  bool captured_ = false;
};

// Navigation ---------------------------------------------------------------------

class NavigationRun : public TrackRun {
 public:
  NavigationRun(TimelinePlayer& player, const TimelineTrack& track) : track_(track), sent_(track.clips.size(), false) {
    std::tie(owner_, agent_) = FindInterface<DestinationTarget>(player.Resolve(track.binding));
    if (!agent_) Warn(player, "no destination target on '" + track.binding + "'");
  }
  void Evaluate(double, double now, bool final) override {
    for (size_t i = 0; i < track_.clips.size(); ++i) {
      // Tested for each clip, because a SetDestination earlier in this loop may have led to the
      // component's removal.
      if (!owner_) return;
      // An agent that is off the mesh is not marked as sent, so the clip tries again on later
      // frames for as long as it contains the play head.
      if (sent_[i] || !track_.clips[i].Contains(now, final) || !agent_->isOnNavigationMesh()) continue;
      sent_[i] = true;
      agent_->SetDestination(track_.clips[i].destination);
    }
  }
  void Rewind(double now) override {
    // A clip that spans the new time is released too: after a rewind to 3, a clip from 2 to 5
    // sends its destination again, while one that ended at 3 or before does not.
    for (size_t i = 0; i < track_.clips.size(); ++i)
      if (track_.clips[i].end > now) sent_[i] = false;
  }
  // Nothing is restored: the agent keeps the last destination it was given.
  void End() override {}

 private:
  const TimelineTrack& track_;
  Ref<Component> owner_;
  DestinationTarget* agent_ = nullptr;
  component_storage::PooledVector<bool> sent_;
};

}  // namespace

// The runs keep references to the track, and some to the player, so both must outlive the returned
// run.
std::unique_ptr<TrackRun> MakeTrackRun(TimelinePlayer& player, const TimelineTrack& track) {
  switch (track.kind) {
    case TrackKind::Activation: return std::make_unique<ActivationRun>(player, track);
    case TrackKind::CameraShot: return std::make_unique<CameraShotRun>(player, track);
    case TrackKind::Signal: return std::make_unique<SignalRun>(player, track);
    case TrackKind::TimeDilation: return std::make_unique<TimeDilationRun>(player, track);
    case TrackKind::Light: return std::make_unique<LightRun>(player, track);
    case TrackKind::ScreenFader: return std::make_unique<ScreenFaderRun>(player, track);
    case TrackKind::TextSwitcher: return std::make_unique<TextSwitcherRun>(player, track);
    case TrackKind::Navigation: return std::make_unique<NavigationRun>(player, track);
  }
  // Reached only for a kind without a case above, so callers have to expect null.
  return nullptr;
}

}  // namespace engine
