// One run of the game as the command line asks: loads the content and the
// deployment settings, builds the managers and scenes, opens the level or the
// consent scene (build index 0), steps frames (with the autopilot when asked)
// until as many levels as asked (one unless --max-levels says) are won or lost
// or the time limit passes, then reports the last level's result and, when
// asked, the frame statistics. A data folder, save or preferences file that
// cannot be used stops the start with code 3, and so does a replay file that
// cannot be played or a record file that cannot be written. With --replay the
// recorded options replace the command line's (all but the window's and the
// output's) and the run ends when the recorded frames do, if not before.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/engine/objects/frame_stats.h"
#include "platform/engine/objects/runtime.h"

namespace app {

enum class Outcome { Complete, Failed, Timeout };

struct SessionResult {
  int level = 0;
  Outcome outcome = Outcome::Timeout;
  int kills = 0;
  int headShots = 0;
  int reward = 0;
  int coins = 0;
  int levelsUnlocked = 0;
  int frames = 0;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  bool saved = true;  // false when a write of the save file or the preferences failed
  std::string stateHash;  // FinalStateHash of the state the run ended in
  std::string cause;  // a failed level's FailCauseName, else empty
  std::optional<double> secondsToSpare;  // the level's least time left on a disarmed fail rule
};

// The result of `level` as the runtime stands now: kills, head shots, reward,
// coins, unlocks, the fail cause and the time to spare (no state hash).
SessionResult CollectResult(engine::Runtime& runtime, int level, Outcome outcome);

// The one JSON line a headless run prints; a failed level's line carries its
// "cause", and "secondsToSpare" is null when no fail rule was disarmed.
std::string ResultLine(const SessionResult& result);
// 0 complete, 1 failed, 2 timeout; 4 whatever the outcome when a write failed.
int ExitCode(const SessionResult& result);

// The page's store (web/persistent_storage.js) lost a copy of the data folder:
// from then on every result says "saved": false, as after a failed write.
void ReportStoreFailure();

// Returns the exit code; messages go to `err`, the result line of a headless
// run and the statistics line (with --stats) to `out`.
int RunGame(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
