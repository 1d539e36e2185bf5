// The shipped levels, headless: one frame of the busiest level as it plays
// (the level with the most characters, props and boxes: their physics, AI
// and the HUD), and each level's whole run by the autopilot and by the
// human-limited player: its frames, game seconds and wall seconds, those as
// rates, and the human player's time to spare before a fail rule would fire.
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

// Returns a path under the temporary directory with nothing at it; the folder itself is not
// created here. The process id keeps two benchmark programs running at once from deleting each
// other's data.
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
  // `Instance()` is used only after the managers are built, and the level is chosen before the
  // scene load that follows.
  DataManager::Instance()->currentLevelSelected = static_cast<int>(state.range(0));
  rt.scenes().LoadScene(scenes::kGamePlayScene);
  // Half a second of game time passes untimed, so the cost of loading and of the first frames
  // stays out of the figure.
  for (int i = 0; i < 30; ++i) rt.Step(1.f / 60.f);
  for (auto _ : state) rt.Step(1.f / 60.f);
  state.counters["components_walked"] = static_cast<double>(rt.walkedComponentCount());
  std::filesystem::remove_all(folder);
}

// One level's run by `mode`: its frames, game and wall seconds and, for the
// human-limited player, its time to spare (-1 when no fail rule was disarmed).
void PlayerRun(benchmark::State& state, AutoplayMode mode) {
  engine::Log::SetEchoToStderr(false);
  double frames = 0, gameSeconds = 0, wallSeconds = 0, spare = 0;
  for (auto _ : state) {
    const auto folder = BenchFolder("run");
    CommandLine options;
    options.headless = true;
    options.level = static_cast<int>(state.range(0));
    options.autoplay = mode;
    options.dataDir = folder.string();
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    if (app::RunGame(options, out, err) != 0) state.SkipWithError("the player did not win");
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const engine::Json result = engine::Json::parse(out.str());
    frames += result["frames"].get<double>();
    gameSeconds += result["gameSeconds"].get<double>();
    spare += result["secondsToSpare"].is_null() ? -1.0 : result["secondsToSpare"].get<double>();
    std::filesystem::remove_all(folder);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / runs;
  state.counters["game_seconds"] = gameSeconds / runs;
  state.counters["wall_seconds"] = wallSeconds / runs;
  state.counters["frames_per_second"] = frames / wallSeconds;
  state.counters["game_seconds_per_second"] = gameSeconds / wallSeconds;
  if (mode == AutoplayMode::Human) state.counters["seconds_to_spare"] = spare / runs;
}

void AutopilotRun(benchmark::State& state) { PlayerRun(state, AutoplayMode::Play); }
void HumanRun(benchmark::State& state) { PlayerRun(state, AutoplayMode::Human); }

// The level with the most objects to simulate.
int BusiestLevel(const GameContent& content) {
  size_t most = 0;
  int busiest = 0;
  for (size_t i = 0; i < content.levels.size(); ++i) {
    const LevelLayout& l = content.levels[i].layout;
    // With the weight of ten, a level of 3 characters and 12 boxes scores 42 and beats one with 40
    // props.
    const size_t objects = l.characters.size() * 10 + l.props.size() + l.boxes.size() + l.barrels.size() + l.drones.size() +
                           l.helicopters.size();  // a character is a rig of many bodies
    // The strict comparison keeps the earliest level on a tie, and an empty list leaves level 0.
    if (objects > most) {
      most = objects;
      busiest = static_cast<int>(i);
    }
  }
  return busiest;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const GameContent content = LoadGameContent(DefaultContentFolder());
  benchmark::RegisterBenchmark("LevelFrame/busiest", LevelFrame)->Arg(BusiestLevel(content))->Unit(benchmark::kMicrosecond);
  auto* runs = benchmark::RegisterBenchmark("AutopilotRun", AutopilotRun)->Unit(benchmark::kMillisecond);
  auto* humans = benchmark::RegisterBenchmark("HumanRun", HumanRun)->Unit(benchmark::kMillisecond);
  for (int level = 0; level < static_cast<int>(content.levels.size()); ++level) {
    runs->Arg(level);
    humans->Arg(level);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
