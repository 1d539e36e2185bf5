/*
 * Keeps a loop going between a timed call and a routine: OnComplete starts Glitch, and Glitch ends
 * by scheduling OnComplete again. The loop starts on activation and has no end of its own, so
 * OnDeactivate has to break it.
 */
#include "world/glith_effect.h"

#include "platform/engine/objects/random.h"
#include "platform/engine/objects/runtime.h"

namespace {
constexpr float kFirstBurst = 1.5f;
constexpr float kFlash = 0.05f;
constexpr float kShortestPause = 2.f;
constexpr float kLongestPause = 4.f;
}  // namespace

void GlithEffect::OnCreate() { RegisterOperation("OnComplete", &GlithEffect::OnComplete); }

void GlithEffect::OnActivate() { Invoke("OnComplete", kFirstBurst); }

// Both halves of the loop must be stopped: the pending call would start a new burst, and a running
// burst would show the objects again and schedule the next.
void GlithEffect::OnDeactivate() {
  Show(false, false);
  CancelInvoke();
  StopRoutine(glitch_);
}

void GlithEffect::OnComplete() { glitch_ = StartRoutine(Glitch()); }

void GlithEffect::Show(bool redShown, bool blackShown) {
  if (red) red->SetActive(redShown);
  if (black) black->SetActive(blackShown);
}

engine::Routine GlithEffect::Glitch() {
  for (int flash = 0; flash < 2; ++flash) {
    Show(true, false);
    co_await engine::WaitSeconds(kFlash);
    Show(false, true);
    co_await engine::WaitSeconds(kFlash);
  }
  co_await engine::NextFrame{};
  Show(false, false);
  // The pause counts from the end of the burst. With 0.2 s of flashes, bursts start roughly 2.2 to
  // 4.2 s apart.
  Invoke("OnComplete", runtime().random().Range(kShortestPause, kLongestPause));
}
