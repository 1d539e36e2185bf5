// The timeline player: a component that plays one timeline asset
// (timeline_asset.h) on the scene, frame by frame in its OnFrame, on scaled time
// (the default) or on unscaled time.
//
// Play starts from the current time (0 after a stop) and evaluates that moment at
// once; Pause holds the play head, Play resumes it; Stop ends the play, hands
// every bound object back as it was before (see the asset's track kinds), puts
// the time back to 0 and raises `stopped`. At the end of the asset the player
// stops (wrapMode None), holds the last frame (Hold) or starts over (Loop).
// Deactivating or destroying the player stops it; giving it another asset
// while it plays stops the old one first.
//
// Track rules:
//   - Clips blend by weight: a bound value is the weighted sum of the clip
//     values plus the object's own value for the rest of the weight (weights
//     over 1 in total are scaled down to 1). Text takes the strongest clip's text.
//   - Time dilation: while the player plays, the global time scale is that blend
//     with 1 as the value outside clips; when the player pauses or stops, or the
//     track ends with its play, the time scale is set to exactly 1.
//   - Navigation: each clip sends the agent to its destination once, as soon
//     as the agent stands on the navigation mesh while the clip runs.
//   - Signals fire when the play head passes them (a marker at 0 fires on Play);
//     moving the time with SetTime fires none.
//
// Lights and navigation agents are reached through two small interfaces found
// on the bound object: a component deriving from LightTarget or
// DestinationTarget. A light or agent component can derive from them directly,
// or an adapter component on the same object can forward to it, e.g.
//   struct LightTrackAdapter : Component, LightTarget {
//     LightState lightState() const override { auto* l = GetComponent<Light>(); return {l->color, l->intensity, l->bounceIntensity, l->range}; }
//     void SetLightState(const LightState& s) override { auto* l = GetComponent<Light>(); l->color = s.color; l->intensity = s.intensity; ... }
//   };
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/timeline/timeline_asset.h"

namespace engine {

struct LightState {
  Color color;
  float intensity = 1.f;
  float bounceIntensity = 1.f;
  float range = 10.f;
};

class LightTarget {
 public:
  virtual ~LightTarget() = default;
  virtual LightState lightState() const = 0;
  virtual void SetLightState(const LightState& state) = 0;
};

class DestinationTarget {
 public:
  virtual ~DestinationTarget() = default;
  virtual bool isOnNavigationMesh() const { return true; }
  virtual void SetDestination(const Vec3& destination) = 0;
};

// Priority a camera-shot clip gives its virtual camera while it runs.
inline constexpr int kTimelineShotPriority = 1000000;

enum class PlayState { Stopped, Playing, Paused };
enum class TimelineClock { ScaledTime, UnscaledTime };
enum class TimelineWrap { None, Hold, Loop };

class TrackRun;

class TimelinePlayer : public Component {
 public:
  TimelineClock clock = TimelineClock::ScaledTime;
  TimelineWrap wrapMode = TimelineWrap::None;
  bool playOnActivate = false;
  Event<> stopped;

  TimelinePlayer();
  ~TimelinePlayer() override;

  const std::shared_ptr<const TimelineAsset>& asset() const { return asset_; }
  void SetAsset(std::shared_ptr<const TimelineAsset> asset);
  // Binds a track's binding key to an object (else the key is looked up by name).
  void Bind(const std::string& key, SceneObject* object);
  SceneObject* Resolve(const std::string& key) const;

  void Play();
  void Play(std::shared_ptr<const TimelineAsset> asset);
  void Pause();
  void Stop();
  // Moves the play head (clamped to the asset), evaluating it when playing or paused.
  void SetTime(double time);
  double time() const { return time_; }
  double duration() const { return asset_ ? asset_->duration : 0.0; }
  PlayState state() const { return state_; }

  void OnActivate() override;
  void OnFrame() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  // Each Play starts a new session; tracks check theirs to notice a stop or a
  // restart made by a signal in the middle of an evaluation.
  uint64_t session() const { return session_; }

 private:
  void Evaluate(double previous, double now);
  void FreeRetired();

  std::shared_ptr<const TimelineAsset> asset_;
  std::map<std::string, Ref<SceneObject>, std::less<>> bindings_;
  component_storage::PooledVector<std::unique_ptr<TrackRun>> tracks_;
  // Tracks (and the assets they read) that ended, kept until no evaluation can be using them.
  component_storage::PooledVector<std::unique_ptr<TrackRun>> retired_;
  std::vector<std::shared_ptr<const TimelineAsset>> retiredAssets_;
  PlayState state_ = PlayState::Stopped;
  double time_ = 0.0;
  uint64_t session_ = 0;
  int evaluating_ = 0;   // depth of evaluations under way (a signal can start another)
  int startFrame_ = -1;  // the frame a Play during a frame started in; it counts no time
};

}  // namespace engine
