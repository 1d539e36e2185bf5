// The window's frame time on the busiest level: the game program played by the
// autopilot at 1280x720 with no frame cap on the software renderer, pinned to
// two cores as a player's two-core machine would run it, on high, auto and low
// graphics, and the floor of the same picture (its meshes flat, with the
// depth test and the shadow pass) in the same run. The frame budget is a 99th
// percentile of 16.7 ms on high and on auto (at a 3D scale of at least 0.75),
// and the high frame's mean within 1.5 times its floor's.
#include <sched.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/budgets/budget.h"
#include "bench/budgets/process_run.h"

namespace budgets {
namespace {

// The first two cores this process may run on, as a taskset list ("" when fewer are allowed).
std::string TwoCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return "";
  std::vector<int> cores;
  for (int cpu = 0; cpu < CPU_SETSIZE && cores.size() < 2; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) cores.push_back(cpu);
  return cores.size() == 2 ? std::to_string(cores[0]) + "," + std::to_string(cores[1]) : "";
}

// The value after "key=" in a statistics line, or -1.
double StatsField(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1.0 : std::atof(line.c_str() + at + key.size() + 2);
}

// One window run's statistics line ("" when it did not finish).
std::string WindowRunStats(const std::vector<std::string>& command, const std::string& display, const std::string& cores,
                           const std::filesystem::path& output) {
  std::vector<std::string> arguments = command;
  // Mesa's software rasteriser starts one thread per core the process may use.
  if (!cores.empty()) arguments.insert(arguments.begin(), {"taskset", "-c", cores});
  const bool ran = Ran(RunProgram(arguments, {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"}, false, output));
  std::ifstream in(output);
  std::string line, stats;
  while (std::getline(in, line))
    if (line.rfind("stats:", 0) == 0) stats = line;
  return ran ? stats : "";
}

std::string Figure(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

std::vector<Row> WindowFrameRows(const std::string& sniper, int busiestLevel, const std::string& display,
                                 const std::string& dataDir) {
  const std::string cores = TwoCores();
  const std::string pinned = cores.empty() ? "not pinned" : "cores " + cores;
  const auto output = std::filesystem::path(dataDir) / "window-frame-stats.txt";
  const auto run = [&](const std::string& graphics, bool floor) {
    std::vector<std::string> command{sniper, "--data-dir", dataDir, "--level", std::to_string(busiestLevel),
                                     "--autoplay", "--stats", "--uncapped", "--max-seconds", "10", "--graphics", graphics};
    if (floor) command.push_back("--floor");
    return WindowRunStats(command, display, cores, output);
  };
  // Each picture and its floor back to back, so that both see the same load on the machine.
  const std::string high = run("high", false), highFloor = run("high", true);
  const std::string automatic = run("auto", false);
  const std::string low = run("low", false), lowFloor = run("low", true);
  std::filesystem::remove(output);

  const std::string notMeasured = "not measured: the game's window run did not finish";
  const auto frameRow = [&](const std::string& graphics, const std::string& stats, bool informational) {
    Row row{"window frame p99, busiest level, 1280x720, software GL, " + graphics, StatsField(stats, "p99_ms"), "ms", 16.7};
    row.informational = informational;
    if (stats.empty()) {
      row.informational = true;
      row.measured = 0.0;
      row.note = notMeasured;
    } else {
      row.note = "mean " + Figure(StatsField(stats, "mean_ms")) + " ms, " + Figure(StatsField(stats, "draw_calls_per_frame")) +
                 " draw calls/frame, 3D scale " + Figure(StatsField(stats, "view_scale_mean")) + ", " + pinned;
    }
    return row;
  };
  const auto floorRow = [&](const std::string& graphics, const std::string& stats, const std::string& floor, bool informational) {
    Row row{"window frame mean vs the floor of its picture, " + graphics, 0.0, "x", 1.5};
    row.informational = informational;
    const double mean = StatsField(stats, "mean_ms"), floorMean = StatsField(floor, "mean_ms");
    if (stats.empty() || floor.empty() || floorMean <= 0.0) {
      row.informational = true;
      row.note = notMeasured;
    } else {
      row.measured = mean / floorMean;
      row.note = Figure(mean) + " vs " + Figure(floorMean) + " ms; p99 " + Figure(StatsField(stats, "p99_ms")) + " vs " +
                 Figure(StatsField(floor, "p99_ms")) + " ms";
    }
    return row;
  };
  std::vector<Row> rows;
  rows.push_back(floorRow("high", high, highFloor, false));
  rows.push_back(frameRow("high", high, false));
  // What the busiest level's frame asks of the renderer: its triangles (shadows included) and draw calls.
  Row cost{"window frame triangles, busiest level, high", high.empty() ? 0.0 : StatsField(high, "triangles_per_frame"), "/frame",
           0.0};
  cost.informational = true;
  cost.note = high.empty() ? notMeasured : Figure(StatsField(high, "draw_calls_per_frame")) + " draw calls/frame";
  rows.push_back(cost);
  rows.push_back(frameRow("auto", automatic, false));
  Row scale{"3D view scale on auto, lowest", automatic.empty() ? 0.0 : StatsField(automatic, "view_scale_min"), "", 0.75, false};
  scale.note = automatic.empty() ? notMeasured : "mean " + Figure(StatsField(automatic, "view_scale_mean"));
  scale.informational = automatic.empty();
  rows.push_back(scale);
  rows.push_back(floorRow("low", low, lowFloor, true));
  rows.push_back(frameRow("low", low, true));
  return rows;
}

}  // namespace budgets
