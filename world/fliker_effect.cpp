/*
 * Runs the blink as one routine that waits, collects the renderers, switches them together each
 * frame and finally hides them. The blink rate follows an eased progress value, while the on and
 * off phase comes from the game clock, so all renderers change in step.
 */
#include "world/fliker_effect.h"

#include <cmath>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/mesh_renderer.h"
#include "world/math_utilities.h"

namespace {
constexpr float kSlowestBlink = 15.f;  // radians per second
constexpr float kFastestBlink = 35.f;
constexpr float kProgressPerSecond = 0.5f;
}  // namespace

void FlikerEffect::OnCreate() { RegisterOperation("StartFlicker", &FlikerEffect::StartFlicker); }

void FlikerEffect::StartFlicker() { StartRoutine(Flicker(kStartDelay)); }

engine::Routine FlikerEffect::Flicker(float startDelay) {
  co_await engine::WaitSeconds(startDelay);
  std::vector<engine::Ref<engine::MeshRenderer>> renderers;
  // Collected after the wait, so renderers added during the delay blink too. They are held as
  // handles and tested each frame because one may vanish during the run.
  for (engine::MeshRenderer* r : object().GetComponentsInChildren<engine::MeshRenderer>()) renderers.emplace_back(r);
  if (renderers.empty()) {
    object().SetActive(false);
    co_return;
  }
  const engine::Time& time = runtime().time();
  float t = 0.f;
  while (t < 1.f) {
    // Progress 0.5 gives 15 + 20 * 0.293, about 20.9 radians per second, so most of the speeding
    // up falls in the second half.
    const float frequency = engine::Lerp(kSlowestBlink, kFastestBlink, MathUtilities::Coserp(0.f, 1.f, t));
    const bool shown = std::sin(frequency * static_cast<float>(time.time)) > 0.f;
    for (auto& r : renderers)
      if (r) r->SetEnabled(shown);
    t += time.deltaTime() * kProgressPerSecond;
    co_await engine::NextFrame{};
  }
  // The last blink may have left them shown; hidden here, they also stay hidden if the object is
  // activated again.
  for (auto& r : renderers)
    if (r) r->SetEnabled(false);
  object().SetActive(false);
}
