// One run of the game as the command line asks: loads the content and the
// deployment settings, builds the managers and scenes, opens the level or the
// main menu, steps frames (with the autopilot when asked) until the level is
// won or lost or the time limit passes, then reports the result and, when
// asked, the frame statistics.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "app/command_line.h"
#include "platform/engine/frame_stats.h"
#include "platform/engine/runtime.h"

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
};

// The one JSON line a headless run prints.
std::string ResultLine(const SessionResult& result);
int ExitCode(Outcome outcome);

// Returns the exit code; messages go to `err`, the result line of a headless
// run and the statistics line (with --stats) to `out`.
int RunGame(const CommandLine& options, std::ostream& out, std::ostream& err);

}  // namespace app
