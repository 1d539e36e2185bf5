// The browser's entry point: the game's command line (the page passes a few
// arguments) and its window run. In the page RunGame does not return: the
// browser draws the frames after it, and they use what RunGame keeps on the
// stack. So nothing here may hold an object with a destructor across that
// call: a call with one to run on the way out goes through the toolchain's
// exception wrapper, which would reset the stack pointer above RunGame's
// state when the frame loop takes over, and the next frames would overwrite it.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"

namespace {
std::vector<std::string> pageArguments;
ParsedCommandLine parsed;

// The game returns only when it could not start (the reason is on stderr): the page says so.
int Stopped(int code) {
  EM_ASM({ if (Module.sniperStopped) Module.sniperStopped($0); }, code);
  return code;
}
}  // namespace

// The page calls this when its store lost a copy of the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void sniper_store_failed() { app::ReportStoreFailure(); }

int main(int argc, char** argv) {
  pageArguments.assign(argv + 1, argv + argc);
  parsed = ParseCommandLine(pageArguments);
  if (!parsed.options) {
    std::cerr << "sniper: " << parsed.error << "\n";
    return Stopped(3);
  }
  return Stopped(app::RunGame(*parsed.options, std::cout, std::cerr));
}
