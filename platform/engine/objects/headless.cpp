/*
 * Advances the runtime by a fixed delta, for a number of frames, a time or until a condition
 * holds.
 */
#include "platform/engine/objects/headless.h"

#include <cmath>

#include "platform/engine/objects/runtime.h"

namespace engine {

void HeadlessRunner::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) runtime_.Step(delta_);
}

void HeadlessRunner::StepSeconds(float seconds) {
  // The small allowance keeps a quotient just above 30 from rounding up to 31 frames.
  StepFrames(static_cast<int>(std::ceil(seconds / delta_ - 1e-4f)));
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    runtime_.Step(delta_);
  }
  return done();
}

}  // namespace engine
