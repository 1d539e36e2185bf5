/*
 * Keeps the running tweens in reusable slots and advances each once per frame: first the delay,
 * then Start, then Apply until a loop ends with ApplyEnd. Ending a tween sets its ended flag, and
 * Release frees the state after the pass, so callbacks may make or kill tweens while the list is
 * being walked. Release also raises the slot's generation, which makes old handles fail in Find.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Starts at 1 so that a default handle, with serial 0, matches no system.
uint64_t g_nextSerial = 1;
// Frame deltas are 32-bit floats: sixty frames of 1/60 s may add up a hair short of a second.
constexpr double kTimeTolerance = 1e-5;
}

float TweenState::Eased(float k) const {
  if (customEase) return customEase(k);
  return curve ? curve->Evaluate(k) : EvaluateEase(ease, k);
}

// Room for the tweens a level runs at once, so that starting them does not grow the lists in play.
TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime), serial_(g_nextSerial++) {
  constexpr size_t kTweens = 128;
  slots_.reserve(kTweens);
  running_.reserve(kTweens);
  free_.reserve(kTweens);
}

TweenSystem* TweenSystem::Current() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->findSystem<TweenSystem>() : nullptr;
}

Tween TweenSystem::Add(std::unique_ptr<TweenState> state) {
  // Made during a frame before the tweens ran: this frame is its start, so it counts no time yet.
  state->countsFirstFrame = !(runtime_.inFrame() && lastUpdateFrame_ != runtime_.time().frameCount);
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    // Growing this list from a callback moves the slots but not the states they point to, so the
    // reference Advance holds stays good.
    slots_.emplace_back();
  }
  slots_[slot].state = std::move(state);
  running_.push_back(slot);
  Tween handle;
  handle.system_ = serial_;
  handle.slot_ = slot;
  handle.generation_ = slots_[slot].generation;
  return handle;
}

TweenState* TweenSystem::Find(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size() || slots_[slot].generation != generation) return nullptr;
  return slots_[slot].state.get();
}

void TweenSystem::OnAfterRoutines() {
  // Set before the pass, so that a tween made by a callback within it counts the whole next frame.
  lastUpdateFrame_ = runtime_.time().frameCount;
  // Tweens made by callbacks during this pass join the next one.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i)
    if (TweenState* state = slots_[running_[i]].state.get()) Advance(*state);
  Release();
}

void TweenSystem::Advance(TweenState& s) {
  if (s.ended) return;
  // Checked before the pause, so a paused tween is also dropped when its object is destroyed.
  if (!s.LinkAlive()) {
    s.ended = true;
    return;
  }
  if (s.paused) return;
  const Time& t = runtime_.time();
  double delta = s.unscaled ? t.unscaledDeltaTime : t.scaledDelta;
  if (!s.countsFirstFrame) {
    s.countsFirstFrame = true;
    delta = 0.0;
  }
  if (s.delay > 0.0) {
    s.delay -= delta;
    if (s.delay > kTimeTolerance) return;
    // Time beyond the delay goes into the motion: a delay of 0.1 with a delta of 0.25 leaves 0.15.
    delta = std::max(0.0, -s.delay);
    s.delay = 0.0;
  }
  if (!Start(s)) return;
  s.elapsed += delta;
  const bool forward = s.loopType == LoopType::Restart || s.loopsDone % 2 == 0;
  if (s.elapsed < s.duration - kTimeTolerance) {
    const auto k = static_cast<float>(s.elapsed / s.duration);
    // Going back reverses the progress before easing, so the return retraces the same values in
    // reverse.
    s.Apply(s.Eased(forward ? k : 1.f - k));
    return;
  }
  s.ApplyEnd(forward);
  ++s.loopsDone;
  if (s.loops < 0 || s.loopsDone < s.loops) {
    // Carries the surplus into the next loop: duration 0.5 and elapsed 1.2 leave 0.2. The max
    // covers a loop ended by the tolerance slightly early, where the surplus is negative.
    s.elapsed = s.duration > 0.0 ? std::max(0.0, std::fmod(s.elapsed - s.duration, s.duration)) : 0.0;
    return;
  }
  // Set before the callback, so the handle already reads as inactive there and a Kill from it does
  // nothing.
  s.ended = true;
  if (s.onComplete) s.onComplete();
}

bool TweenSystem::Start(TweenState& s) {
  if (s.started) return true;
  s.started = true;
  s.Begin();
  if (s.onStart) s.onStart();
  // OnStart may have killed the tween or destroyed its object, so nothing may be written before
  // this check.
  if (s.ended || !s.LinkAlive()) s.ended = true;
  return !s.ended;
}

void TweenSystem::End(TweenState& s, bool complete) {
  if (s.ended) return;
  if (!complete || !s.LinkAlive()) {
    s.ended = true;
    return;
  }
  // A tween completed during its delay still takes its start value and runs OnStart first.
  if (!Start(s)) return;
  // A back-and-forth tween with an even number of loops ends where it began.
  const bool atEnd = s.loopType == LoopType::Restart || s.loops < 0 || s.loops % 2 == 1;
  s.ApplyEnd(atEnd);
  s.ended = true;
  if (s.onComplete) s.onComplete();
}

int TweenSystem::KillTweensOf(const void* target, bool complete) {
  // Tweens without a target hold null, so a null argument must not match them.
  if (!target) return 0;
  int ended = 0;
  // The count is fixed first, so tweens made by completion callbacks are left running.
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenState* s = slots_[running_[i]].state.get();
    if (!s || s->ended || s->target != target) continue;
    End(*s, complete);
    ++ended;
  }
  return ended;
}

bool TweenSystem::IsTweening(const void* target) const {
  for (uint32_t slot : running_)
    if (const TweenState* s = slots_[slot].state.get(); s && !s->ended && s->target == target && s->LinkAlive())
      return true;
  return false;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (uint32_t slot : running_)
    if (const TweenState* s = slots_[slot].state.get(); s && !s->ended) ++n;
  return n;
}

// Removing entries shifts the indexes in running_, so this must run after the pass and not from a
// callback.
void TweenSystem::Release() {
  std::erase_if(running_, [this](uint32_t slot) {
    Slot& s = slots_[slot];
    if (!s.state->ended) return false;
    s.state.reset();
    ++s.generation;
    free_.push_back(slot);
    return true;
  });
}

}  // namespace engine
