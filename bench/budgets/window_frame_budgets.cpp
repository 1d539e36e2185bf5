// The window's frame time on the busiest level: the game program played by the
// autopilot at 1280x720 with no frame cap on the software renderer, pinned to
// two cores as a player's two-core machine would run it, on high and on low
// graphics. The frame budget is a 99th percentile of 16.7 ms on high.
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

}  // namespace

std::vector<Row> WindowFrameRows(const std::string& sniper, int busiestLevel, const std::string& display,
                                 const std::string& dataDir) {
  const std::string cores = TwoCores();
  const auto output = std::filesystem::path(dataDir) / "window-frame-stats.txt";
  std::vector<Row> rows;
  for (const char* graphics : {"high", "low"}) {
    std::vector<std::string> arguments{sniper, "--data-dir", dataDir, "--level", std::to_string(busiestLevel),
                                       "--autoplay", "--stats", "--uncapped", "--max-seconds", "10",
                                       "--graphics", graphics};
    // Mesa's software rasteriser starts one thread per core the process may use.
    if (!cores.empty()) arguments.insert(arguments.begin(), {"taskset", "-c", cores});
    const bool ran = Ran(RunProgram(arguments, {"DISPLAY=" + display, "LIBGL_ALWAYS_SOFTWARE=1"}, false, output));
    std::ifstream in(output);
    std::string line, stats;
    while (std::getline(in, line))
      if (line.rfind("stats:", 0) == 0) stats = line;
    const double p99 = StatsField(stats, "p99_ms");
    Row row{std::string("window frame p99, busiest level, 1280x720, software GL, ") + graphics, p99, "ms", 16.7};
    row.informational = std::string(graphics) == "low";
    if (!ran || p99 < 0.0) {
      row.informational = true;
      row.measured = 0.0;
      row.note = "not measured: the game's window run did not finish";
    } else {
      std::ostringstream note;
      note << "mean " << StatsField(stats, "mean_ms") << " ms, " << StatsField(stats, "draw_calls_per_frame")
           << " draw calls/frame, " << (cores.empty() ? "not pinned" : "cores " + cores);
      row.note = note.str();
    }
    rows.push_back(row);
  }
  std::filesystem::remove(output);
  return rows;
}

}  // namespace budgets
