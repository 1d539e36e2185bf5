// The busiest shipped level (the most components once loaded), headless:
// heap allocations per frame idle and with the autopilot playing (after a
// warm-up, and over the level's opening frames), the time of
// one frame's logic and physics, and the frame time p99 with saves written
// during play (one frame in twenty) against the same frames without.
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

// Wall seconds of each of kMeasured frames; with `saveEvery`, every that many
// frames the save file is written with a change in it (as a level end's
// unlock is), so that the frames that write are more than one in a hundred and
// reach the p99.
[[gnu::noinline]] std::vector<double> FrameTimes(engine::Runtime& rt, int saveEvery) {
  std::vector<double> times;
  times.reserve(kMeasured);
  DataManager* data = DataManager::Instance();
  for (int i = 0; i < kMeasured; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (saveEvery > 0 && i % saveEvery == saveEvery / 2) data->UpdateGunsDataModelUpdate(data->SelectedGun(), "budgets", i);
    rt.Step(kFrame);
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return times;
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
      medians.push_back(Median(FrameTimes(*s->runtime, 0)));
    }
    const double frame = Median(medians);
    Row row{"logic and physics of one frame, busiest level, share of 16.7 ms", frame / (1.0 / 60.0) * 100.0, "%", 1.0};
    row.note = std::to_string(frame * 1e6).substr(0, 5) + " us";
    rows.push_back(row);
  }
  {
    // Without saves and with a save every kSaveEvery frames, alternating; the
    // median p99 of five runs each.
    constexpr int kSaveEvery = 20;
    std::vector<double> without, with;
    for (int run = 0; run < 5; ++run) {
      {
        auto s = OpenLevel(content, level, true);
        without.push_back(Percentile(FrameTimes(*s->runtime, 0), 0.99));
      }
      auto s = OpenLevel(content, level, true);
      with.push_back(Percentile(FrameTimes(*s->runtime, kSaveEvery), 0.99));
    }
    const double p99With = Median(with), p99Without = Median(without);
    Row row{"frame time p99 with a save written during play vs without", p99With / p99Without, "x", 1.05};
    row.note = std::to_string(p99With * 1e6).substr(0, 5) + " vs " + std::to_string(p99Without * 1e6).substr(0, 5) +
               " us; a save every " + std::to_string(kSaveEvery) + " frames";
    rows.push_back(row);
  }
  return rows;
}

}  // namespace budgets
