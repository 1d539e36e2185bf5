/*
 * Plays named clips on an object and its descendants, blending those that overlap by weight. Play,
 * CrossFade and Queue only change playback state; Advance then moves times and weights, writes the
 * blended pose, halts what has ended and starts the next queued clip once nothing is playing.
 * Poses are offsets from a rest transform that is recorded the first time a bone is animated.
 * Activation registers the component with the AnimationSystem and deactivation removes it.
 */
#include "platform/engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/animation/animation_system.h"
#include "platform/engine/base/log.h"

namespace engine {
namespace {
float SampleTime(const ClipPlayback& s) {
  // The floor keeps fmod from dividing by zero for a clip of no length.
  const float length = std::max(s.clip->length, 1e-4f);
  switch (s.wrap) {
    case ClipWrap::Once:
    case ClipWrap::HoldLast: return std::clamp(s.time, 0.f, length);
    case ClipWrap::Loop: return std::fmod(std::max(0.f, s.time), length);
    case ClipWrap::PingPong: {
      // For a length of 2, time 3 is past the turn and samples at 4 - 3 = 1.
      const float t = std::fmod(std::max(0.f, s.time), 2.f * length);
      return t > length ? 2.f * length - t : t;
    }
  }
  return 0.f;
}

// Lands exactly on the target instead of overshooting, which lets Advance compare weights with ==.
float StepTowards(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}
}  // namespace

// Clips -----------------------------------------------------------------------

std::shared_ptr<const AnimationClip> AnimationClip::Motion(std::string name, float length, ClipWrap wrap,
                                                           std::function<ClipPose(float)> sample) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->wrap = wrap;
  // An empty bone name means the component's own object, as TargetIndex resolves it.
  clip->curves.push_back({"", std::move(sample)});
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Humanoid(std::string name, HumanoidPose pose, float length,
                                                             ClipWrap wrap) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->wrap = wrap;
  // Each posed bone gets its own curve, which holds a copy of the pose and picks its one rotation
  // out of the full sample. Only the hips carry an offset, so the other bones stay at their rest
  // positions.
  for (int i = 0; i < kPosedBoneCount; ++i)
    clip->curves.push_back({BoneName(static_cast<HumanoidBone>(i)), [pose, i](float seconds) {
                              const PoseSample p = SamplePose(pose, seconds);
                              ClipPose c;
                              c.rotation = p.rotations[i];
                              if (i == static_cast<int>(HumanoidBone::Hips)) c.position = p.hipsOffset;
                              return c;
                            }});
  return clip;
}

// Control -----------------------------------------------------------------------

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  ClipPlayback fresh;
  // Read before the clip pointer is moved away on the next line.
  fresh.wrap = clip->wrap;
  fresh.clip = std::move(clip);
  // Names are unique keys: adding a clip under a known name replaces it and resets its playback
  // state.
  if (ClipPlayback* existing = Find(fresh.clip->name)) *existing = std::move(fresh);
  else playbacks_.push_back(std::move(fresh));
}

ClipPlayback* Animation::Find(const std::string& name) {
  for (ClipPlayback& s : playbacks_)
    if (s.clip->name == name) return &s;
  return nullptr;
}

const ClipPlayback* Animation::Find(const std::string& name) const {
  return const_cast<Animation*>(this)->Find(name);
}

ClipPlayback* Animation::FindOrLog(const std::string& name) {
  ClipPlayback* s = Find(name);
  if (!s) Log::Warning("The animation clip '" + name + "' of " + object().name() + " cannot be played: no such clip");
  return s;
}

void Animation::Halt(ClipPlayback& s) {
  s.playing = s.paused = false;
  s.time = s.weight = s.targetWeight = s.fadeSpeed = 0.f;
}

bool Animation::Play(const std::string& name) {
  ClipPlayback* s = FindOrLog(name);
  if (!s) return false;
  for (ClipPlayback& other : playbacks_)
    if (&other != s) Halt(other);
  // Playing a clip that is already playing continues from its current time; Rewind is what
  // restarts it.
  if (!s->playing) s->time = 0.f;
  s->playing = true;
  s->paused = false;
  s->weight = s->targetWeight = 1.f;
  s->fadeSpeed = 0.f;
  return true;
}

bool Animation::Play() {
  if (defaultClip.empty()) {
    Log::Warning("The animation of " + object().name() + " has no default clip to play");
    return false;
  }
  return Play(defaultClip);
}

void Animation::Stop() {
  for (ClipPlayback& s : playbacks_) Halt(s);
  // Without this, the next Advance would find nothing playing and start a queued clip.
  queue_.clear();
}

void Animation::Stop(const std::string& name) {
  if (ClipPlayback* s = Find(name)) Halt(*s);
}

bool Animation::CrossFade(const std::string& name, float fadeLength) {
  // Also keeps a zero length out of the divisions below.
  if (fadeLength <= 0.f) return Play(name);
  ClipPlayback* s = FindOrLog(name);
  if (!s) return false;
  if (!s->playing) {
    s->playing = true;
    s->time = s->weight = 0.f;
  }
  s->paused = false;
  // A clip already heading for full weight keeps its running fade, so calling this every frame
  // does not stretch it.
  if (s->targetWeight != 1.f) {
    s->targetWeight = 1.f;
    // The speed covers only the weight still missing: from 0.4 over 0.3 s it is 0.6 / 0.3 = 2 per
    // second.
    s->fadeSpeed = (1.f - s->weight) / fadeLength;
  }
  for (ClipPlayback& other : playbacks_)
    if (&other != s && other.playing && other.targetWeight != 0.f) {
      other.targetWeight = 0.f;
      other.fadeSpeed = other.weight / fadeLength;
    }
  return true;
}

bool Animation::Queue(const std::string& name) {
  if (!FindOrLog(name)) return false;
  // A paused clip still counts as playing here, so the queue waits behind it.
  const bool anyPlaying = std::any_of(playbacks_.begin(), playbacks_.end(), [](const ClipPlayback& s) { return s.playing; });
  if (!anyPlaying) return Play(name);
  queue_.push_back(name);
  return true;
}

void Animation::Rewind() {
  for (ClipPlayback& s : playbacks_) s.time = 0.f;
}

void Animation::Rewind(const std::string& name) {
  if (ClipPlayback* s = Find(name)) s->time = 0.f;
}

void Animation::Pause() {
  for (ClipPlayback& s : playbacks_)
    if (s.playing) s.paused = true;
}

bool Animation::isPlaying() const {
  return std::any_of(playbacks_.begin(), playbacks_.end(), [](const ClipPlayback& s) { return s.playing && !s.paused; });
}

bool Animation::IsPlaying(const std::string& name) const {
  const ClipPlayback* s = Find(name);
  return s && s->playing && !s->paused;
}

// Stepping ------------------------------------------------------------------------

void Animation::Advance(float seconds) {
  finished_.clear();
  for (ClipPlayback& s : playbacks_) {
    if (!s.playing) continue;
    // Pausing freezes the clip's time but not its fade.
    if (!s.paused) s.time += seconds * s.speed;
    // A fade speed of zero means no fade is running, so the weight goes straight to its target.
    s.weight = s.fadeSpeed > 0.f ? StepTowards(s.weight, s.targetWeight, s.fadeSpeed * seconds) : s.targetWeight;
    if (s.weight == s.targetWeight) s.fadeSpeed = 0.f;
    // Only Once ends by itself; HoldLast stays playing, clamped to its last moment, and so holds
    // back the queue.
    if (s.wrap == ClipWrap::Once && s.time >= s.clip->length) finished_.push_back(static_cast<size_t>(&s - playbacks_.data()));
  }
  // Must come before the halts: Halt zeroes the weight, and a finished clip would then never show
  // its last moment.
  WritePose();
  for (size_t i : finished_) Halt(playbacks_[i]);
  for (ClipPlayback& s : playbacks_)
    if (s.playing && s.targetWeight == 0.f && s.weight == 0.f) Halt(s);
  const bool anyPlaying = std::any_of(playbacks_.begin(), playbacks_.end(), [](const ClipPlayback& s) { return s.playing; });
  if (!anyPlaying && !queue_.empty()) {
    // Copied because pop_front destroys the string. The clip starts now but first affects the pose
    // in the next Advance.
    const std::string next = queue_.front();
    queue_.pop_front();
    Play(next);
  }
}

size_t Animation::TargetIndex(const std::string& bone) {
  for (size_t i = 0; i < targets_.size(); ++i)
    if (targets_[i].bone == bone) return i;
  // The entry is kept even when no object is found, so a missing bone is searched for only once.
  Target t;
  t.bone = bone;
  SceneObject* o = bone.empty() ? &object() : FindDescendant(object(), bone);
  if (o) {
    t.object = o;
    t.restPosition = o->transform().localPosition();
    t.restRotation = o->transform().localRotation();
    t.restScale = o->transform().localScale();
  }
  targets_.push_back(std::move(t));
  return targets_.size() - 1;
}

void Animation::WritePose() {
  std::vector<Sum>& sums = sums_;
  sums.clear();
  for (const ClipPlayback& s : playbacks_) {
    if (!s.playing || s.weight <= 0.f) continue;
    const float t = SampleTime(s);
    for (const ClipCurve& curve : s.clip->curves) {
      if (!curve.sample) continue;
      const size_t target = TargetIndex(curve.bone);
      auto it = std::find_if(sums.begin(), sums.end(), [&](const Sum& x) { return x.target == target; });
      // Clips that drive the same bone share one entry, found by its target index.
      if (it == sums.end()) it = sums.insert(sums.end(), Sum{target});
      const ClipPose pose = curve.sample(t);
      it->weight += s.weight;
      it->position += pose.position * s.weight;
      it->scale += pose.scale * s.weight;
      // Keeps a running weighted average: the first clip has ratio 1 and sets the rotation, and a
      // second at 0.25 after one at 0.75 turns it by 0.25 / 1.
      it->rotation = Slerp(it->rotation, pose.rotation, s.weight / it->weight);
    }
  }
  for (const Sum& sum : sums) {
    const Target& target = targets_[sum.target];
    SceneObject* o = target.object.get();
    if (!o) continue;
    const float w = sum.weight;
    Vec3 position = sum.position, scale = sum.scale;
    Quat rotation = sum.rotation;
    // Weights of 1 or more are normalised. Below that, the rest pose fills the gap: at weight 0.25
    // a scale of 2 sums to 0.5, and adding 0.75 gives 1.25. Position needs no such term because
    // its rest offset is zero.
    if (w >= 1.f) {
      position /= w;
      scale /= w;
    } else {
      scale += Vec3(1.f - w);
      rotation = Slerp(IdentityRotation(), rotation, w);
    }
    Transform& tr = o->transform();
    tr.SetLocalPosition(target.restPosition + position);
    tr.SetLocalRotation(target.restRotation * rotation);
    tr.SetLocalScale(target.restScale * scale);
  }
}

void Animation::OnActivate() {
  runtime().system<AnimationSystem>().Add(*this);
  // Testing the name here avoids the warning that Play() logs when there is no default clip.
  if (playOnActivate && !defaultClip.empty()) Play();
}

// Playback state is left as it is, so a clip still playing resumes from its time after
// reactivation.
void Animation::OnDeactivate() { runtime().system<AnimationSystem>().Remove(*this); }

}  // namespace engine
