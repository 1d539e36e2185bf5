/*
 * Moves a play head over an asset and hands each step, as a span from the previous time to the
 * present one, to one TrackRun per track. Play builds the runs, OnFrame advances them and Stop
 * ends them. A signal raised during an evaluation can call back into the player, so session_ tells
 * that evaluation its play is over, and ended runs and replaced assets are parked until
 * evaluating_ is back to 0.
 */
#include "platform/engine/timeline/timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/timeline/timeline_tracks.h"

namespace engine {

TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::SetAsset(std::shared_ptr<const TimelineAsset> asset) {
  if (asset == asset_) return;
  Stop();
  if (asset_) retiredAssets_.push_back(asset_);
  asset_ = std::move(asset);
  time_ = 0.0;
}

void TimelinePlayer::Bind(const std::string& key, SceneObject* object) { bindings_[key] = object; }

namespace {
SceneObject* FindByName(SceneObject& o, const std::string& name) {
  if (o.name() == name) return &o;
  for (const auto& child : o.children())
    if (SceneObject* found = FindByName(*child, name)) return found;
  return nullptr;
}
}  // namespace

SceneObject* TimelinePlayer::Resolve(const std::string& key) const {
  // A bound key is answered from its binding alone: a null there does not fall back to the search
  // by name.
  if (auto it = bindings_.find(key); it != bindings_.end()) return it->second.get();
  for (const auto& root : runtime().roots())
    if (SceneObject* found = FindByName(*root, key); found && !found->destroyed()) return found;
  return nullptr;
}

void TimelinePlayer::Play(std::shared_ptr<const TimelineAsset> asset) {
  SetAsset(std::move(asset));
  Play();
}

void TimelinePlayer::Play() {
  if (state_ == PlayState::Playing) return;
  if (!asset_) {
    Log::Warning("timeline player on '" + object().name() + "' has no asset to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("timeline player on '" + object().name() + "' is inactive and cannot play");
    return;
  }
  startFrame_ = runtime().inFrame() ? runtime().time().frameCount : -1;
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    // The span is empty, as in SetTime, so the resumed moment is applied again without passing a
    // marker.
    Evaluate(time_, time_);
    return;
  }
  FreeRetired();
  ++session_;
  state_ = PlayState::Playing;
  for (const TimelineTrack& track : asset_->tracks) tracks_.push_back(MakeTrackRun(*this, track));
  // Markers at the starting time fire now.
  Evaluate(time_ > 0.0 ? time_ : -1.0, time_);
}

void TimelinePlayer::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  for (auto& t : tracks_) t->Pause();
}

void TimelinePlayer::Stop() {
  if (state_ == PlayState::Stopped) return;
  state_ = PlayState::Stopped;
  ++session_;
  // State, session and list are changed before any End runs, so a nested Stop returns at once. The
  // runs are parked, not freed, because one of them may still be inside its Evaluate further up
  // the stack.
  component_storage::PooledVector<std::unique_ptr<TrackRun>> ending = std::move(tracks_);
  tracks_.clear();
  for (auto& t : ending) t->End();
  for (auto& t : ending) retired_.push_back(std::move(t));
  time_ = 0.0;
  // Raised last, when the player is fully stopped at time 0, so a listener may call Play again.
  stopped.Invoke();
}

void TimelinePlayer::SetTime(double time) {
  const double clamped = std::clamp(time, 0.0, duration());
  const bool back = clamped < time_;
  time_ = clamped;
  // A stopped player only stores the time, and the next Play starts from it.
  if (state_ == PlayState::Stopped) return;
  if (back)
    for (auto& t : tracks_) t->Rewind(time_);
  Evaluate(time_, time_);
}

void TimelinePlayer::Evaluate(double previous, double now) {
  const uint64_t session = session_;
  const bool final = now >= duration();
  ++evaluating_;
  // Indexed, because a callback can empty or refill tracks_ during the loop, which would
  // invalidate iterators.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    tracks_[i]->Evaluate(previous, now, final);
    if (session_ != session) break;  // a signal stopped or restarted the player
  }
  --evaluating_;
}

void TimelinePlayer::FreeRetired() {
  if (evaluating_ > 0) return;
  retired_.clear();
  retiredAssets_.clear();
}

void TimelinePlayer::OnActivate() {
  if (playOnActivate) Play();
}

void TimelinePlayer::OnFrame() {
  if (state_ != PlayState::Playing) {
    FreeRetired();
    return;
  }
  const Time& t = runtime().time();
  if (startFrame_ == t.frameCount) return;  // started during this frame: its clock begins now
  const double delta = clock == TimelineClock::UnscaledTime ? t.unscaledDeltaTime : t.scaledDelta;
  const double previous = time_;
  const double end = duration();
  time_ += delta;
  if (time_ < end) {
    Evaluate(previous, time_);
    return;
  }
  const uint64_t session = session_;
  switch (wrapMode) {
    case TimelineWrap::None:
      time_ = end;
      Evaluate(previous, end);
      // If a signal in the last evaluation already stopped or restarted the player, stopping here
      // would end the new play.
      if (session_ == session) Stop();
      break;
    case TimelineWrap::Hold:
      time_ = end;
      Evaluate(previous, end);
      break;
    case TimelineWrap::Loop: {
      // With a duration of 10 and a time of 23, fmod(13, 10) leaves 3: a very long frame skips
      // whole rounds instead of playing each.
      const double over = end > 0.0 ? std::fmod(time_ - end, end) : 0.0;
      time_ = end;
      Evaluate(previous, end);
      if (session_ != session) return;
      time_ = over;
      for (auto& track : tracks_) track->Rewind(time_);
      // Starting from -1, as Play does at time 0, lets markers at 0 fire again in the new round.
      Evaluate(-1.0, time_);
      break;
    }
  }
}

void TimelinePlayer::OnDeactivate() { Stop(); }
void TimelinePlayer::OnDestroy() { Stop(); }

}  // namespace engine
