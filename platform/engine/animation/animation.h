// Animation: the animator state machine (animator.h) and, here, legacy
// clips played by name.
//
// A clip is a named procedural motion: curves that each drive one target —
// the Animation's own object, or the first object under it with the curve's
// bone name — by an offset from that target's rest pose, sampled as a
// function of time. A target is looked up, and its local pose taken as its
// rest, when the Animation first drives it. The Animation holds its clips by
// name; each clip has one playback (time, speed, weight, wrap).
//
// Each frame, in scaled time (unscaled with updateInUnscaledTime), after
// routines and before the late frame, an active, enabled Animation advances
// its playing clips, moves weights towards their targets (cross-fades), stops
// clips that faded out or reached the end of a Once clip, starts the next
// queued clip when nothing plays any more, and writes the weighted blend of
// its playing (and paused) clips to their targets. Weights that add up to
// less than 1 blend towards the rest pose.
//
//   Play(name)         plays the clip alone at once, stopping the others; a clip
//                      already playing goes on from where it is.
//   Stop()             stops every clip and rewinds it; the targets keep their pose.
//   CrossFade(name, s) fades the clip in and every other one out over s seconds
//                      (calling it again with the same clip keeps the running fade).
//   Queue(name)        plays the clip once every playing clip has stopped
//                      (at once when none plays).
//   Rewind()           puts every clip back to time 0.
//   Pause()            holds every playing clip at its time; Play resumes it.
// A name that no clip has is logged and ignored.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animation/animator.h"
#include "platform/engine/objects/component.h"

namespace engine {

enum class ClipWrap {
  Once,          // stops at the end
  Loop,          // starts again
  PingPong,      // runs back and forth
  HoldLast,      // holds the last pose and keeps playing
};

// Offset from a target's rest pose: position added, rotation and scale applied after the rest's.
struct ClipPose {
  Vec3 position{0.f};
  Quat rotation = IdentityRotation();
  Vec3 scale{1.f};
};

struct ClipCurve {
  std::string bone;  // empty: the Animation's own object
  std::function<ClipPose(float seconds)> sample;
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  ClipWrap wrap = ClipWrap::Loop;
  std::vector<ClipCurve> curves;

  // A clip of one curve on the Animation's own object.
  static std::shared_ptr<const AnimationClip> Motion(std::string name, float length, ClipWrap wrap,
                                                     std::function<ClipPose(float seconds)> sample);
  // A clip that puts the humanoid bones under the object in a procedural pose.
  static std::shared_ptr<const AnimationClip> Humanoid(std::string name, HumanoidPose pose, float length,
                                                       ClipWrap wrap = ClipWrap::Loop);
};

struct ClipPlayback {
  std::shared_ptr<const AnimationClip> clip;
  ClipWrap wrap = ClipWrap::Loop;  // the clip's, unless changed
  float time = 0.f;
  float speed = 1.f;
  float weight = 0.f;
  float targetWeight = 0.f;
  float fadeSpeed = 0.f;  // weight per second; 0: the target is taken at once
  bool playing = false;
  bool paused = false;
};

class Animation : public Component {
 public:
  // With playOnActivate, played each time the Animation becomes active.
  std::string defaultClip;
  bool playOnActivate = true;
  bool updateInUnscaledTime = false;

  // Adds the clip under its name, replacing a clip of that name.
  void AddClip(std::shared_ptr<const AnimationClip> clip);
  bool HasClip(const std::string& name) const { return Find(name) != nullptr; }

  bool Play(const std::string& name);
  // Plays defaultClip.
  bool Play();
  void Stop();
  void Stop(const std::string& name);
  bool CrossFade(const std::string& name, float fadeLength = 0.3f);
  bool Queue(const std::string& name);
  void Rewind();
  void Rewind(const std::string& name);
  void Pause();

  // Some clip plays (a paused clip does not).
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Empty when no clip has that name.
  const ClipPlayback* playback(const std::string& name) const { return Find(name); }
  ClipPlayback* playback(const std::string& name) { return Find(name); }

  // Advances by `seconds` and writes the pose; called by the AnimationSystem.
  void Advance(float seconds);

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  struct Target {
    std::string bone;
    Ref<SceneObject> object;
    Vec3 restPosition{0.f};
    Quat restRotation = IdentityRotation();
    Vec3 restScale{1.f};
  };

  ClipPlayback* Find(const std::string& name);
  const ClipPlayback* Find(const std::string& name) const;
  ClipPlayback* FindOrLog(const std::string& name);
  static void Halt(ClipPlayback& s);
  // Index of the target driven by curves of this bone name, found (and its rest pose taken) on first use.
  size_t TargetIndex(const std::string& bone);
  void WritePose();

  // One target's blend of the playing clips in a frame.
  struct Sum {
    size_t target;
    Vec3 position{0.f};
    Quat rotation = IdentityRotation();
    Vec3 scale{0.f};
    float weight = 0.f;
  };

  std::vector<ClipPlayback> playbacks_;
  std::deque<std::string> queue_;
  std::vector<Target> targets_;
  // Reused by each step, so a steady frame allocates nothing.
  std::vector<size_t> finished_;
  std::vector<Sum> sums_;
};

}  // namespace engine
