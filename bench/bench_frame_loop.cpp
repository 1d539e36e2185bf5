// The frame loop stepping N objects that each carry one per-frame component.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"

namespace {
struct Spinner : engine::Component {
  float angle = 0.f;
  // `angle` is never wrapped, so each call costs a single read of the frame's delta time, one
  // multiply and one add.
  void OnFrame() override { angle += 90.f * runtime().time().deltaTime(); }
};

void FrameLoop(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const auto folder = std::filesystem::temp_directory_path() / "sniper-bench-frame-loop";
  engine::Runtime runtime({folder, 1});
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) runtime.CreateObject("o")->AddComponent<Spinner>();
  // Runs one frame outside the timed loop, so whatever the first step after creating the objects
  // costs is not measured.
  runtime.Step(1.f / 60.f);
  // With 1,000 objects and 2 us per step, the counter below reads 2 ns.
  for (auto _ : state) runtime.Step(1.f / 60.f);
  // Seconds per component per frame.
  state.counters["per_component"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameLoop)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
