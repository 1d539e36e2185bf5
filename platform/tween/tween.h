// The tweening library: values that run from where they are to a target over a
// duration, run by the TweenSystem after the frame's routines (tween_system.h).
//
//   Tween::Move(transform, target, 0.5f).SetEase(Ease::InOutSine).OnComplete([] { ... });
//
// Timing. A tween's clock starts when it is made: one made during a frame
// before the tweens run starts with that frame (at its start value); one made
// later, or between frames, counts the whole next frame. It runs on scaled
// time unless SetUpdate(true) puts it on unscaled (real) time, so it keeps
// going at time scale 0. After any delay it takes its start value from the
// target (OnStart runs then), and on its last frame it writes the exact end
// value, then runs OnComplete once. Without SetEase it uses kDefaultEase
// (OutQuad, tween_ease.h). A duration of 0 jumps to the end on its first frame.
// Loops: SetLoops(n) runs it n times (-1: for ever), restarting or going back
// and forth; at most one loop ends per frame.
//
// Ending. Kill() stops a tween where it is and never completes it; Kill(true)
// jumps to the end and completes it. KillTweensOf(target) does the same for
// every tween on a transform, image, label or SetTarget pointer. A tween whose
// target is destroyed (its object, image or label, or the SetLink object) stops
// quietly at its next frame, without its completion.
//
// Rotations go the shortest way between the start and the target rotation.
// The text tween replaces the old characters by the new ones from the first on,
// one by one over the duration ("abc" to "100": "1bc", "10c", "100"); a longer
// old text loses its extra characters the same way. Characters are UTF-8 code
// points; markup is not interpreted.
//
// Handles are small values; a handle whose tween has ended reads as not active
// and ignores every call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/base/math.h"
#include "platform/tween/tween_ease.h"

namespace engine {

class Image;
class Label;
class Tracked;
class Transform;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  // Transforms.
  static Tween Move(Transform& transform, const Vec3& worldTarget, float duration);
  static Tween MoveLocal(Transform& transform, const Vec3& localTarget, float duration);
  static Tween Rotate(Transform& transform, const Quat& worldTarget, float duration);
  static Tween RotateLocal(Transform& transform, const Quat& localTarget, float duration);
  // Euler angles in degrees (Z, then X, then Y), turned into a rotation first.
  static Tween RotateLocal(Transform& transform, const Vec3& localEulerTarget, float duration);
  static Tween Scale(Transform& transform, const Vec3& target, float duration);
  static Tween Scale(Transform& transform, float uniformTarget, float duration);
  // UI.
  static Tween Fill(Image& image, float target, float duration);
  static Tween Tint(Image& image, const Color& target, float duration);
  static Tween Fade(Image& image, float alpha, float duration);
  static Tween Text(Label& label, std::string target, float duration);
  // Any float through a getter and a setter; link and target are set with SetLink / SetTarget.
  static Tween Float(std::function<float()> get, std::function<void(float)> set, float target, float duration);

  // Ends every tween on `target` (see above); returns how many ended.
  static int KillTweensOf(const void* target, bool complete = false);
  static bool IsTweening(const void* target);

  Tween& SetEase(Ease ease);
  Tween& SetEase(EaseCurve curve);
  Tween& SetEase(std::function<float(float)> ease);
  Tween& SetUpdate(bool unscaledTime);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Stops the tween quietly once `link` is destroyed.
  Tween& SetLink(const Tracked& link);
  // What KillTweensOf finds this tween by.
  Tween& SetTarget(const void* target);
  Tween& OnStart(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);

  void Kill(bool complete = false);
  void Pause();
  void Play();
  // Waiting, running or paused; false once completed, killed or stopped.
  bool active() const;

 private:
  friend class TweenSystem;
  struct TweenState* state() const;

  uint64_t system_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace engine
