// The system that runs the tweens of tween.h once per frame, after routines
// and delayed calls. TweenState is the common part of every kind of tween; the
// kinds (transform, float, colour, text) fill in Begin, Apply and ApplyEnd.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/runtime.h"
#include "platform/tween/tween.h"

namespace engine {

// From the size pools, so a tween started in play takes no heap call.
struct TweenState : component_storage::PoolAllocated {
  virtual ~TweenState() = default;
  // Takes the start value from the target.
  virtual void Begin() = 0;
  // Writes the value at eased factor k (0 start, 1 end; may overshoot).
  virtual void Apply(float k) = 0;
  // Writes the exact end value (or, going back, the exact start value).
  virtual void ApplyEnd(bool atEnd) = 0;

  float Eased(float k) const;
  bool LinkAlive() const { return link.serial == 0 || HandleTable::Instance().Resolve(link) != nullptr; }

  HandleId link;
  const void* target = nullptr;
  double duration = 0.0;
  double delay = 0.0;
  double elapsed = 0.0;
  bool unscaled = false;
  Ease ease = kDefaultEase;
  std::optional<EaseCurve> curve;
  std::function<float(float)> customEase;
  int loops = 1;
  int loopsDone = 0;
  LoopType loopType = LoopType::Restart;
  bool countsFirstFrame = true;
  bool started = false;
  bool paused = false;
  bool ended = false;
  std::function<void()> onStart;
  std::function<void()> onComplete;
};

class TweenSystem : public System {
 public:
  explicit TweenSystem(Runtime& runtime);

  void OnAfterRoutines() override;

  Tween Add(std::unique_ptr<TweenState> state);
  TweenState* Find(uint32_t slot, uint32_t generation) const;
  // Ends one tween: quietly, or completed (at its final value, OnComplete run).
  void End(TweenState& state, bool complete);
  int KillTweensOf(const void* target, bool complete);
  bool IsTweening(const void* target) const;
  // Tweens waiting or running.
  size_t activeCount() const;
  uint64_t serial() const { return serial_; }

  // The system of the current runtime, if that runtime has made one.
  static TweenSystem* Current();

 private:
  // Takes the start value and runs OnStart the first time; false when that ended the tween.
  bool Start(TweenState& state);
  void Advance(TweenState& state);
  void Release();

  struct Slot {
    std::unique_ptr<TweenState> state;
    uint32_t generation = 1;
  };
  Runtime& runtime_;
  uint64_t serial_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> running_;  // slots in creation order
  std::vector<uint32_t> free_;
  int lastUpdateFrame_ = -1;
};

}  // namespace engine
