// Steps a runtime frame by frame with a fixed frame delta, as fast as the
// machine allows; with the runtime's seed, a run repeats exactly.
#pragma once

#include <functional>

namespace engine {

class Runtime;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Runtime& runtime, float frameDelta = 1.f / 60.f) : runtime_(runtime), delta_(frameDelta) {}
  void StepFrames(int frames);
  // Steps until `seconds` of real (unscaled) time have passed.
  void StepSeconds(float seconds);
  // Steps until `done` holds or `maxFrames` pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  float frameDelta() const { return delta_; }

 private:
  Runtime& runtime_;
  float delta_;
};

}  // namespace engine
