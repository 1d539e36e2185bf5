// The shipped levels, headless: one frame of a level as it plays (the
// characters, physics and HUD of the busiest level), and each level's whole
// autopilot run in frames per wall second and game seconds per wall second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "core/data_manager.h"
#include "core/game_content.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/json.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"

namespace {

std::filesystem::path BenchFolder(const std::string& name) {
  auto folder = std::filesystem::temp_directory_path() / ("sniper-bench-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  return folder;
}

void LevelFrame(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const GameContent content = LoadGameContent(DefaultContentFolder());
  const auto folder = BenchFolder("frame");
  engine::Runtime rt({folder, 1});
  scenes::RegisterGameScenes(rt, content);
  scenes::BuildPersistentManagers(rt, content, DeploymentSettings{});
  DataManager::Instance()->currentLevelSelected = static_cast<int>(state.range(0));
  rt.scenes().LoadScene(scenes::kGamePlayScene);
  for (int i = 0; i < 30; ++i) rt.Step(1.f / 60.f);
  for (auto _ : state) rt.Step(1.f / 60.f);
  state.counters["components_walked"] = static_cast<double>(rt.walkedComponentCount());
  std::filesystem::remove_all(folder);
}
BENCHMARK(LevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void AutopilotRun(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  double frames = 0, gameSeconds = 0, wallSeconds = 0;
  for (auto _ : state) {
    const auto folder = BenchFolder("run");
    CommandLine options;
    options.headless = true;
    options.level = static_cast<int>(state.range(0));
    options.autoplay = AutoplayMode::Play;
    options.dataDir = folder.string();
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    if (app::RunGame(options, out, err) != 0) state.SkipWithError("the autopilot did not win");
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const engine::Json result = engine::Json::parse(out.str());
    frames += result["frames"].get<double>();
    gameSeconds += result["gameSeconds"].get<double>();
    std::filesystem::remove_all(folder);
  }
  state.counters["frames_per_second"] = frames / wallSeconds;
  state.counters["game_seconds_per_second"] = gameSeconds / wallSeconds;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(AutopilotRun)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
