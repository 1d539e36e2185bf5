// A headless test: a fresh runtime over a fresh temporary data folder, frame
// stepping with a fixed delta, and the log captured (not echoed) for reading.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/headless.h"
#include "platform/engine/objects/runtime.h"

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessTest();
  ~HeadlessTest() override;

  engine::Runtime& runtime() { return *runtime_; }
  engine::Time& time() { return runtime_->time(); }
  const std::filesystem::path& dataFolder() const { return dataFolder_; }

  // Ends the runtime and starts a new one over the same data folder, as a new launch would.
  void Relaunch(uint64_t seed = 1);

  void StepFrames(int frames) { runner_->StepFrames(frames); }
  void StepSeconds(float seconds) { runner_->StepSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000) { return runner_->RunUntil(done, maxFrames); }
  static bool LogContains(const std::string& text) { return engine::Log::Contains(text); }

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
};
