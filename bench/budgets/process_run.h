// Runs of another program for the budgets: started with extra environment
// variables, waited for, timed, and optionally watched for its peak memory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace budgets {

struct ProcessRun {
  bool started = false;
  int status = -1;
  double seconds = 0.0;
  double peakMegabytes = 0.0;
};

// Runs `arguments` (the program found on the PATH when it has no slash) to its
// end, with `environment` added to this program's own; with `watchMemory`,
// samples its peak resident memory every millisecond while it runs. Its
// standard output goes to `output` (discarded when empty), its standard error
// is discarded.
ProcessRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                      bool watchMemory = false, const std::filesystem::path& output = {});

// True when the game ran: it exits 3 when it could not start (bad arguments, no window).
bool Ran(const ProcessRun& run);

}  // namespace budgets
