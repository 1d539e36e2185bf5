// Frame time. Scaled time follows the global time scale; unscaled time is the
// real frame time. Inside a physics step, deltaTime() is the step length.
#pragma once

namespace engine {

struct Time {
  float timeScale = 1.f;
  // Fixed step of the physics world, in scaled seconds.
  float fixedDeltaTime = 0.02f;
  // Longest frame the simulation accepts; longer frames are cut to this.
  float maximumDeltaTime = 1.f / 3.f;
  int targetFrameRate = 60;

  // Values of the current frame, set by the runtime.
  float scaledDelta = 0.f;
  float unscaledDeltaTime = 0.f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double fixedTime = 0.0;
  int frameCount = 0;
  bool inPhysicsStep = false;

  float deltaTime() const { return inPhysicsStep ? fixedDeltaTime : scaledDelta; }
};

}  // namespace engine
