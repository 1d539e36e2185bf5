// Two games started on one data folder: the first holds it for its whole run,
// the second says so and ends with code 3 without touching the folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/game_session.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/data_folder.h"

namespace {

namespace fs = std::filesystem;

CommandLine Headless(const fs::path& folder, AutoplayMode mode, double maxSeconds) {
  CommandLine options;
  options.headless = true;
  options.level = 0;
  options.autoplay = mode;
  options.dataDir = folder.string();
  options.maxSeconds = maxSeconds;
  return options;
}

// True once the process `holder` holds the folder's lock. Read from the
// kernel's lock table rather than by trying the lock, which would itself hold
// it for a moment and could turn the starting game away.
bool HeldBy(const fs::path& folder, pid_t holder) {
  struct stat lockFile {};
  if (::stat((folder / engine::kDataFolderLockName).c_str(), &lockFile) != 0) return false;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, device;
    fields >> number >> kind >> mode >> access >> pid >> device;
    if (kind != "FLOCK" || pid != std::to_string(holder)) continue;  // waiters read "->" here
    const auto inode = device.substr(device.rfind(':') + 1);
    if (inode == std::to_string(lockFile.st_ino)) return true;
  }
  return false;
}

TEST(TwoGames, TheSecondGameOnAFolderIsRefusedWithCodeThreeAndTouchesNothing) {
  const fs::path folder = fs::temp_directory_path() / ("sniper-two-games-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  engine::Log::SetEchoToStderr(false);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {  // the first game: plays on until it is stopped
    std::ostringstream out, err;
    ::_exit(app::RunGame(Headless(folder, AutoplayMode::Off, 1e9), out, err));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!HeldBy(folder, first) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(HeldBy(folder, first)) << "the first game never held the folder";

  const std::string inFlight = ".preferences.json.tmp-Ab12Cd";  // as the first game's write in flight
  { std::ofstream(folder / inFlight) << "half"; }
  std::ostringstream out, err;
  EXPECT_EQ(app::RunGame(Headless(folder, AutoplayMode::Play, 30.0), out, err), 3);
  EXPECT_EQ(err.str(), "sniper: data folder " + folder.string() +
                           " is in use by another game; close it first, or give another folder\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(fs::exists(folder / inFlight)) << "the other game's temporary file was removed";

  ::kill(first, SIGKILL);
  int status = 0;
  ::waitpid(first, &status, 0);
  std::ostringstream later, laterErr;  // the folder is free once the first game is gone
  EXPECT_EQ(app::RunGame(Headless(folder, AutoplayMode::Play, 1.0), later, laterErr), 2) << laterErr.str();
  EXPECT_FALSE(fs::exists(folder / inFlight));
  fs::remove_all(folder);
}

}  // namespace
