// crash-test N [SEED]: kills the game N times with SIGKILL at random points of
// its save and preference writes while the autopilot wins a level, and checks
// what each kill leaves in the data folder:
// - the save and the preferences file are each whole: as they were before the
//   run, or one of the states the run writes (old or new, never torn);
// - when the save's unlocked-level count moved on from the run's start, the
//   coins preference holds at least the start balance plus the level's reward;
// - after the next start no temporary file of an interrupted write is left.
// Runs alternate between a first launch playing level 0 and a later launch
// playing level 1. With --two-games a second game is started on the same
// folder beside each killed one: one of the two must be refused (unless the
// first was killed before the second started), and the checks above hold for
// what the two leave. Prints the figures; exits 1 when a check fails.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "crash_points.h"
#include "left_files.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/json.h"

namespace fs = std::filesystem;

namespace {

constexpr double kLevelSeconds = 120.0;

// One headless autopilot run of `level` over `folder`; its exit code, and the result line in `line`.
int Play(const fs::path& folder, int level, double maxSeconds, std::string* line = nullptr) {
  CommandLine options;
  options.headless = true;
  options.level = level;
  options.autoplay = AutoplayMode::Play;
  options.dataDir = folder.string();
  options.maxSeconds = maxSeconds;
  std::ostringstream out, err;
  const int code = app::RunGame(options, out, err);
  engine::Log::Clear();
  if (line) *line = out.str();
  return code;
}

// `to` made afresh with the save and preferences files of `from`.
void CopyDataFiles(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directory(to);
  for (const fs::path& file : {LeftFiles::SavePath(from), LeftFiles::PreferencesPath(from)})
    if (fs::exists(file)) fs::copy_file(file, to / file.filename());
}

struct Scenario {
  int level = 0;
  fs::path start;  // the data folder a run starts from
  LeftFiles before;
  int points = 0;  // kill points an uninterrupted run reaches
  int reward = 0;
  std::set<std::string> saveStates, preferenceStates;  // every content the run writes
};

// Plays the scenario through once, uninterrupted, to learn its points, states and reward.
bool Learn(Scenario& s, const fs::path& folder) {
  s.before = LeftFiles::Read(s.start);
  CopyDataFiles(s.start, folder);
  CrashPoints recorder;
  std::string line;
  if (Play(folder, s.level, kLevelSeconds, &line) != 0) {
    std::cerr << "crash-test: level " << s.level << " is not won uninterrupted: " << line;
    return false;
  }
  s.reward = engine::Json::parse(line)["reward"].get<int>();
  s.points = recorder.reached();
  const auto& written = recorder.replacements();
  const std::string saveName = LeftFiles::SavePath(folder).filename().string();
  if (auto it = written.find(saveName); it != written.end()) s.saveStates = {it->second.begin(), it->second.end()};
  if (auto it = written.find("preferences.json"); it != written.end())
    s.preferenceStates = {it->second.begin(), it->second.end()};
  return true;
}

struct Figures {
  int kills = 0, unkilled = 0;
  int saveOld = 0, saveNew = 0, saveBad = 0;
  int preferencesOld = 0, preferencesNew = 0, preferencesBad = 0;
  int rewardsChecked = 0, rewardsLost = 0;
  int temporariesAfterKill = 0, temporariesAfterStart = 0, startsRefused = 0;
  // With a second game beside each run: which of the two was refused.
  int firstRefused = 0, secondRefused = 0, neitherRefused = 0, bothRefused = 0;

  bool Passed() const {
    return unkilled == 0 && saveBad == 0 && preferencesBad == 0 && rewardsLost == 0 && temporariesAfterStart == 0 &&
           startsRefused == 0 && bothRefused == 0;
  }
};

// Counts a file left by a kill as old (as before the run), new (a state the run writes) or bad.
void Classify(const std::optional<std::string>& left, const std::optional<std::string>& before,
              const std::set<std::string>& written, int& old, int& fresh, int& bad) {
  if (left == before) ++old;
  else if (left && written.count(*left)) ++fresh;
  else ++bad;
}

bool Refused(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 3; }

void Trial(const Scenario& s, const KillPlan& plan, const fs::path& folder, bool twoGames, Figures& f) {
  CopyDataFiles(s.start, folder);
  std::cout.flush();
  const pid_t child = ::fork();
  if (child == 0) {
    CrashPoints killer(plan);
    ::_exit(Play(folder, s.level, kLevelSeconds) == 3 ? 3 : 0);
  }
  const pid_t second = twoGames ? ::fork() : -1;
  if (second == 0) ::_exit(Play(folder, s.level, kLevelSeconds));
  int status = 0;
  ::waitpid(child, &status, 0);
  if (twoGames) {
    int secondStatus = 0;
    ::waitpid(second, &secondStatus, 0);
    if (Refused(status) && Refused(secondStatus)) ++f.bothRefused;
    else if (Refused(status)) ++f.firstRefused;
    else if (Refused(secondStatus)) ++f.secondRefused;
    else ++f.neitherRefused;
  }
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++f.kills;
  else if (!(twoGames && Refused(status))) ++f.unkilled;

  const LeftFiles left = LeftFiles::Read(folder);
  Classify(left.save, s.before.save, s.saveStates, f.saveOld, f.saveNew, f.saveBad);
  Classify(left.preferences, s.before.preferences, s.preferenceStates, f.preferencesOld, f.preferencesNew,
           f.preferencesBad);
  if (left.UnlockedLevels() > s.before.UnlockedLevels()) {
    ++f.rewardsChecked;
    if (left.Coins() < s.before.Coins() + s.reward) {
      ++f.rewardsLost;
      std::cerr << "crash-test: level " << s.level << ", kill at point " << plan.point << ": unlocked "
                << left.UnlockedLevels() << " with " << left.Coins() << " coins, expected at least "
                << s.before.Coins() + s.reward << "\n";
    }
  }
  f.temporariesAfterKill += left.temporaries;

  if (Play(folder, s.level, 0.0) == 3) ++f.startsRefused;
  f.temporariesAfterStart += LeftFiles::Read(folder).temporaries;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool twoGames = std::erase(args, "--two-games") > 0;
  const int n = !args.empty() ? std::atoi(args[0].c_str()) : 0;
  if (n <= 0) {
    std::cerr << "usage: crash-test N [SEED] [--two-games]   (N kills, N > 0)\n";
    return 2;
  }
  std::mt19937 random(args.size() > 1 ? static_cast<unsigned>(std::strtoul(args[1].c_str(), nullptr, 10)) : 1u);
  engine::Log::SetEchoToStderr(false);

  std::string scratchName = (fs::temp_directory_path() / "sniper-crash-XXXXXX").string();
  if (!::mkdtemp(scratchName.data())) {
    std::perror("crash-test: cannot make a scratch folder");
    return 2;
  }
  const fs::path scratch = scratchName;
  const fs::path runFolder = scratch / "run";
  // A first launch (no files) plays level 0; the state it ends in is the start of a launch playing level 1.
  std::vector<Scenario> scenarios(2);
  scenarios[0].level = 0;
  scenarios[0].start = scratch / "first-launch";
  fs::create_directory(scenarios[0].start);
  bool learnt = Learn(scenarios[0], runFolder);
  scenarios[1].level = 1;
  scenarios[1].start = scratch / "level-1";
  CopyDataFiles(runFolder, scenarios[1].start);
  learnt = learnt && Learn(scenarios[1], runFolder);

  Figures f;
  for (int i = 0; learnt && i < n; ++i) {
    const Scenario& s = scenarios[i % scenarios.size()];
    const KillPlan plan{std::uniform_int_distribution<int>(1, s.points)(random),
                        static_cast<KillMoment>(std::uniform_int_distribution<int>(0, 2)(random))};
    Trial(s, plan, runFolder, twoGames, f);
  }
  fs::remove_all(scratch);
  if (!learnt) return 1;

  std::cout << "crash-test: " << f.kills << " kills (" << f.unkilled << " runs ended before their kill point); "
            << "kill points per run: " << scenarios[0].points << " (level 0), " << scenarios[1].points
            << " (level 1)\n"
            << "  save file: " << f.saveOld << " old, " << f.saveNew << " new, " << f.saveBad << " torn or unknown\n"
            << "  preferences: " << f.preferencesOld << " old, " << f.preferencesNew << " new, " << f.preferencesBad
            << " torn or unknown\n"
            << "  rewards checked: " << f.rewardsChecked << ", lost: " << f.rewardsLost << "\n"
            << "  temporary files: " << f.temporariesAfterKill << " left by the kills, " << f.temporariesAfterStart
            << " after the next start; next starts refused: " << f.startsRefused << "\n";
  if (twoGames)
    std::cout << "  two games on one folder: the killed one refused " << f.firstRefused << ", the second refused "
              << f.secondRefused << ", neither (the first killed before the second started) " << f.neitherRefused
              << ", both " << f.bothRefused << "\n";
  return f.Passed() ? 0 : 1;
}
