/*
 * Spawns a program, waits for its end and reports its exit status, wall time and, on request, peak
 * memory. The argument and environment strings are turned into null-terminated pointer arrays,
 * which must stay valid until the spawn returns. A watched child is polled and sampled; an
 * unwatched one is simply waited for.
 */
#include "bench/budgets/process_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

extern char** environ;

namespace budgets {
namespace {

// The peak resident memory the kernel has seen for the running process, in MB;
// 0 once it has exited. (The child's own rusage would also count the memory of
// this program, which the spawn shares until the child's exec.)
double PeakMegabytes(pid_t pid) {
  std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!status) return 0.0;
  char line[256];
  double kilobytes = 0.0;
  // The kernel reports the high-water mark in kB, so 204800 becomes 200 MB; without such a line
  // the result is 0.
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %lf kB", &kilobytes) == 1) break;
  std::fclose(status);
  return kilobytes / 1024.0;
}

}  // namespace

ProcessRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
                      bool watchMemory, const std::filesystem::path& output) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The extra variables go first, so a lookup that takes the first match, as glibc's getenv does,
  // prefers them to inherited ones. Pointers are taken only after the vector is complete, as
  // growing it could move the strings.
  std::vector<std::string> environment(extraEnvironment);
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output.empty())
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  else
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ProcessRun run;
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  run.started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!run.started) return run;
  // waitpid gives 0 while the child runs; the call that ends the loop also reaps it and fills in
  // the status, so no second wait may follow.
  while (watchMemory && waitpid(pid, &run.status, WNOHANG) == 0) {
    run.peakMegabytes = std::max(run.peakMegabytes, PeakMegabytes(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!watchMemory) waitpid(pid, &run.status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

bool Ran(const ProcessRun& run) { return run.started && WIFEXITED(run.status) && WEXITSTATUS(run.status) != 3; }

}  // namespace budgets
