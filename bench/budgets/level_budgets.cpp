// The busiest shipped level (the most components once loaded), headless:
// heap allocations per frame idle and with the autopilot playing (after a
// warm-up, and over the level's opening frames), the time of
// one frame's logic and physics, the saves made while the mission is in play
// (none belong there: saves come at a mission's end, in panels and menus),
// and the cost of one save.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/autopilot.h"
#include "bench/budgets/budget.h"
#include "bench/budgets/counting_allocator.h"
#include "core/data_manager.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"

namespace budgets {
namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kWarmUp = 60;
constexpr int kMeasured = 600;
// A level's opening: the frames right after the scene load's first frame, where
// the first shot, the first zoom and the enemies' first fire fall.
constexpr int kOpeningMeasured = 60;

struct Session {
  std::filesystem::path folder;
  std::unique_ptr<engine::Runtime> runtime;
  ~Session() {
    runtime.reset();
    std::filesystem::remove_all(folder);
  }
};

std::unique_ptr<Session> OpenLevel(const GameContent& content, int level, bool autopilot, int warmUp = kWarmUp) {
  auto s = std::make_unique<Session>();
  s->folder = std::filesystem::temp_directory_path() / ("sniper-budgets-level-" + std::to_string(::getpid()));
  std::filesystem::remove_all(s->folder);
  s->runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{s->folder, 1});
  engine::Runtime& rt = *s->runtime;
  scenes::RegisterGameScenes(rt, content);
  scenes::BuildPersistentManagers(rt, content, DeploymentSettings{});
  if (autopilot) rt.AddSystem(std::make_unique<app::Autopilot>(rt, app::AutopilotStyle::Play));
  DataManager::Instance()->currentLevelSelected = level;
  rt.scenes().LoadScene(scenes::kGamePlayScene);
  for (int i = 0; i < warmUp; ++i) rt.Step(kFrame);
  return s;
}

}  // namespace

int BusiestLevel() {
  const GameContent content = LoadGameContent(DefaultContentFolder());
  int busiest = 0;
  size_t most = 0;
  for (int level = 0; level < static_cast<int>(content.levels.size()); ++level) {
    auto s = OpenLevel(content, level, false);
    size_t components = 0;
    for (const auto& root : s->runtime->roots()) components += root->GetComponentsInChildren<engine::Component>(true).size();
    if (components > most) {
      most = components;
      busiest = level;
    }
  }
  return busiest;
}

namespace {

struct Allocations {
  double perFrame = 0.0;
  int framesThatAllocated = 0;
  int frames = 0;
};

// Kept out of line so a profiler can collect inside it alone.
[[gnu::noinline]] Allocations AllocationsPerFrame(engine::Runtime& rt, int frames = kMeasured) {
  // SNIPER_BUDGETS_TRACE_ALLOCATIONS=1 prints the call stack of each counted allocation.
  const bool trace = std::getenv("SNIPER_BUDGETS_TRACE_ALLOCATIONS") != nullptr;
  const uint64_t before = AllocationCount();
  Allocations result;
  result.frames = frames;
  for (int i = 0; i < frames; ++i) {
    const uint64_t frameStart = AllocationCount();
    if (trace) TraceAllocations(i);
    rt.Step(kFrame);
    if (trace) TraceAllocations(-1);
    result.framesThatAllocated += AllocationCount() != frameStart;
  }
  result.perFrame = static_cast<double>(AllocationCount() - before) / frames;
  return result;
}

Row AllocationRow(const std::string& name, const Allocations& a) {
  Row row{name, a.perFrame, "", 0.0};
  row.note = "in " + std::to_string(a.framesThatAllocated) + " of " + std::to_string(a.frames) + " frames";
  return row;
}

// Wall seconds of each of kMeasured frames.
[[gnu::noinline]] std::vector<double> FrameTimes(engine::Runtime& rt) {
  std::vector<double> times;
  times.reserve(kMeasured);
  for (int i = 0; i < kMeasured; ++i) {
    const auto start = std::chrono::steady_clock::now();
    rt.Step(kFrame);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return times;
}

bool MissionInPlay() {
  const GameManager* game = GameManager::Instance();
  return game && game->gameStarted && !game->isCompleted;
}

// Saves made on frames that begin and end with the mission in play, the
// autopilot playing the level from its load to its end (at most five minutes).
int SavesWhileInPlay(engine::Runtime& rt) {
  const DataManager* data = DataManager::Instance();
  int saves = 0;
  for (int frame = 0; frame < 5 * 60 * 60; ++frame) {
    const bool before = MissionInPlay();
    const int written = data->SavesWritten();
    rt.Step(kFrame);
    if (before && MissionInPlay()) saves += data->SavesWritten() - written;
    if (GameManager::Instance() && GameManager::Instance()->isCompleted) break;
  }
  return saves;
}

double Percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(share * static_cast<double>(v.size())))];
}

double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

}  // namespace

std::vector<Row> LevelRows(int level) {
  const GameContent content = LoadGameContent(DefaultContentFolder());
  const std::string which = " (level " + std::to_string(level) + ")";
  std::vector<Row> rows;
  {
    auto s = OpenLevel(content, level, false);
    rows.push_back(AllocationRow("heap allocations per frame, busiest level idle" + which, AllocationsPerFrame(*s->runtime)));
  }
  {
    auto s = OpenLevel(content, level, true);
    rows.push_back(AllocationRow("heap allocations per frame, busiest level in play" + which, AllocationsPerFrame(*s->runtime)));
  }
  {
    auto s = OpenLevel(content, level, true, 1);
    rows.push_back(AllocationRow("heap allocations per frame, busiest level in play, first 60 frames" + which,
                                 AllocationsPerFrame(*s->runtime, kOpeningMeasured)));
  }
  {
    // The median of three runs' medians: one core, the autopilot playing.
    std::vector<double> medians;
    for (int run = 0; run < 3; ++run) {
      auto s = OpenLevel(content, level, true);
      medians.push_back(Median(FrameTimes(*s->runtime)));
    }
    const double frame = Median(medians);
    Row row{"logic and physics of one frame, busiest level, share of 16.7 ms", frame / (1.0 / 60.0) * 100.0, "%", 1.0};
    row.note = std::to_string(frame * 1e6).substr(0, 5) + " us";
    rows.push_back(row);
  }
  {
    auto s = OpenLevel(content, level, true, 0);
    Row row{"saves while aiming: made on frames with the mission in play" + which, static_cast<double>(SavesWhileInPlay(*s->runtime)),
            "", 0.0};
    row.note = "the autopilot playing the level to its end";
    rows.push_back(row);
  }
  {
    // One save with a change in it, as a level end's unlock is: its median and longest time.
    auto s = OpenLevel(content, level, false);
    DataManager* data = DataManager::Instance();
    std::vector<double> times;
    for (int i = 0; i < 30; ++i) {
      const auto start = std::chrono::steady_clock::now();
      data->UpdateGunsDataModelUpdate(data->SelectedGun(), "budgets", i);
      times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      s->runtime->Step(kFrame);
    }
    Row row{"save cost, median of one save" + which, Median(times) * 1e3, "ms", 0.0};
    row.informational = true;
    row.note = "longest " + std::to_string(*std::max_element(times.begin(), times.end()) * 1e3).substr(0, 5) + " ms of 30";
    rows.push_back(row);
  }
  return rows;
}

}  // namespace budgets
