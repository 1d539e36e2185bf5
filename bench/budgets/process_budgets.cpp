// Whole runs of the game program: the campaign from launch played by the
// autopilot headless, the start to the first frame headless and in a window
// (under a private X server when one can be started), and the peak resident
// memory of the busiest level both ways.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_session.h"
#include "bench/budgets/budget.h"
#include "bench/budgets/process_run.h"
#include "core/game_content.h"
#include "platform/engine/io/json.h"

extern char** environ;

namespace budgets {
namespace {

// The shortest of five runs; nullopt when one could not start.
std::optional<double> BestSeconds(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment = {}) {
  // Starts above any real time, so the first completed run replaces it; taking the shortest run
  // drops those slowed by other work on the machine.
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const ProcessRun run = RunProgram(arguments, environment);
    // A run killed by a signal or exiting with 3 voids the whole measurement, while any other exit
    // code still counts as a timed run.
    if (!Ran(run)) return std::nullopt;
    best = std::min(best, run.seconds);
  }
  return best;
}

// Clears whatever an earlier run left but does not create the folder. The process id in the name
// keeps two simultaneous runs of the budgets from deleting each other's data.
std::string FreshFolder(const std::string& name) {
  const auto folder = std::filesystem::temp_directory_path() / ("sniper-budgets-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(folder);
  return folder.string();
}

// Plays the campaign inside this process through app::RunGame rather than spawning the program, so
// the figure holds no process start. The speed is game seconds over wall seconds: 3000 game s in 4
// s of wall time gives 750, which meets the goal of at least 500.
Row CampaignRow() {
  const int levels = static_cast<int>(LoadGameContent(DefaultContentFolder()).levels.size());
  CommandLine options;
  options.headless = true;
  options.autoplay = AutoplayMode::Play;
  // As many levels as the content holds, so the limit follows the content when levels are added.
  options.maxLevels = levels;
  options.maxSeconds = 1e5;
  // The best of three runs, each from a fresh data folder.
  std::ostringstream out;
  int code = 0;
  double wall = 1e9;
  for (int run = 0; run < 3; ++run) {
    // Emptied before each run so that progress saved by one cannot carry over into the next.
    options.dataDir = FreshFolder("campaign");
    std::ostringstream runOut, err;
    const auto start = std::chrono::steady_clock::now();
    const int runCode = app::RunGame(options, runOut, err);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove_all(options.dataDir);
    // A failure in any of the three runs is kept, even when the fastest run succeeded, and zeroes
    // the row below.
    if (runCode != 0) code = runCode;
    // Output is kept together with its time, so the game seconds and the wall seconds that are
    // divided come from the same run.
    if (seconds < wall) {
      wall = seconds;
      out.str(runOut.str());
    }
  }
  // With exceptions turned off, malformed or empty output gives a value that is not an object, and
  // the fields fall back to 0 and false instead of ending the program.
  const engine::Json result = engine::Json::parse(out.str(), nullptr, false);
  const double gameSeconds = result.is_object() ? result.value("gameSeconds", 0.0) : 0.0;
  const bool saved = result.is_object() && result.value("saved", false);
  const int unlocked = result.is_object() ? result.value("levelsUnlocked", 0) : 0;
  Row row{"campaign of " + std::to_string(levels) + " levels by the autopilot, game s per wall s", gameSeconds / wall,
          "x", 500.0, false};
  row.note = std::to_string(gameSeconds).substr(0, 6) + " game s in " + std::to_string(wall).substr(0, 5) +
             " s; exit " + std::to_string(code) + ", " + std::to_string(unlocked) + " unlocked, saved " +
             (saved ? "yes" : "no");
  if (code != 0 || !saved) row.measured = 0.0;  // a run that lost or did not save meets nothing
  return row;
}

// A private X server on a free display, stopped with the object.
class XServer {
 public:
  // Tries displays 90 to 119 and stops at the first server it spawns, whether or not that server
  // becomes ready. The outcome is read through display(), which stays empty on failure.
  XServer() {
    for (int n = 90; n < 120 && pid_ == 0; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      // Either the socket or the lock file marks a display as taken; for 90 these are
      // /tmp/.X11-unix/X90 and /tmp/.X90-lock.
      if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const std::string display = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp", nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      const bool spawned =
          posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
      posix_spawn_file_actions_destroy(&actions);
      // A failed spawn is not retried on the next display, since the number has no bearing on
      // whether Xvfb can be launched. The id is reset because its value is unspecified after a
      // failure and the destructor acts on it.
      if (!spawned) {
        pid_ = 0;
        return;
      }
      // The socket appears once the server is listening, so clients wait for it: up to 100 polls
      // of 20 ms, about 2 s.
      for (int wait = 0; wait < 100 && !std::filesystem::exists(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // If the socket never came, the display stays empty but the id is kept, so the child is
      // still stopped by the destructor.
      if (std::filesystem::exists(socket)) display_ = display;
    }
  }
  // The early return matters because kill with id 0 would signal this program's whole process
  // group. Waiting after the signal reaps the child, so no zombie remains.
  ~XServer() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  const std::string& display() const { return display_; }

 private:
  // 0 means no child is owned.
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace

// The campaign comes first, then the headless runs, then the window runs if a display is
// available. All spawned games share one data folder, which is removed only at the end because
// WindowFrameRows also writes its statistics there.
std::vector<Row> ProcessRows(const std::string& sniper, int busiestLevel) {
  std::vector<Row> rows{CampaignRow()};
  const std::string level = std::to_string(busiestLevel);
  const std::string data = FreshFolder("start");
  // The tiny time limit ends the game almost at once, so the length of the whole process stands
  // for its start.
  const std::vector<std::string> headless{sniper, "--headless", "--data-dir", data, "--level", level, "--max-seconds", "0.01"};
  const double help = BestSeconds({sniper, "--help"}).value_or(0.0);
  const std::optional<double> headlessStart = BestSeconds(headless);
  // A game that did not start is given an enormous time, so the row reads as over its goal rather
  // than as a pass.
  Row start{"headless start to the first stepped frame", headlessStart.value_or(1e9) * 1e3, "ms", 150.0};
  start.note = "whole process; --help takes " + std::to_string(help * 1e3).substr(0, 4) + " ms";
  if (!headlessStart) start.note = "the game did not start";
  rows.push_back(start);

  // No time limit is passed here, and the last argument turns on the memory sampling.
  const ProcessRun headlessLevel =
      RunProgram({sniper, "--headless", "--data-dir", data, "--level", level, "--autoplay"}, {}, true);
  Row memory{"peak resident memory, busiest level headless", headlessLevel.peakMegabytes, " MB", 0.0};
  // An informational row is printed without goal or verdict, so its goal of 0 is never compared.
  memory.informational = true;
  rows.push_back(memory);

  // Lives until the function returns, so the server outlasts every window run below.
  XServer x;
  if (x.display().empty()) {
    Row window{"window start to the first drawn frame", 0.0, "ms", 1000.0};
    window.informational = true;
    window.note = "not measured: no X server could be started";
    rows.push_back(window);
  } else {
    const std::vector<std::string> env{"DISPLAY=" + x.display()};
    const std::optional<double> windowStart =
        BestSeconds({sniper, "--data-dir", data, "--level", level, "--max-seconds", "0.01"}, env);
    Row window{"window start to the first drawn frame", windowStart.value_or(0.0) * 1e3, "ms", 1000.0};
    if (!windowStart) {
      window.informational = true;
      window.note = "not measured: the game opened no window (a headless-only build?)";
    }
    rows.push_back(window);
    // Memory and frame times are worth running only once a window has been shown to open.
    if (windowStart) {
      const ProcessRun windowLevel =
          RunProgram({sniper, "--data-dir", data, "--level", level, "--autoplay", "--max-seconds", "10"}, env, true);
      Row windowMemory{"peak resident memory, busiest level in the window", windowLevel.peakMegabytes, " MB", 0.0};
      windowMemory.informational = true;
      rows.push_back(windowMemory);
      for (Row& row : WindowFrameRows(sniper, busiestLevel, x.display(), data)) rows.push_back(std::move(row));
    }
  }
  std::filesystem::remove_all(data);
  return rows;
}

}  // namespace budgets
