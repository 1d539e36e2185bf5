// A recorded run replayed headless from a fresh data folder ends the same way:
// the same result line (all but the wall time) and the same final-state hash.
// Replay files that cannot be played are refused with exit 3 and a message.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/game_session.h"
#include "app/replay.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"
#include "tests/support/file_faults.h"

namespace {

// Each test works in a temporary folder named by process id, so test processes running side by
// side do not meet. The folder is emptied before the test as well as after it, since a killed run
// would leave its files behind for a later process with the same id.
class ReplayTest : public ::testing::Test {
 protected:
  ReplayTest() : folder_(std::filesystem::temp_directory_path() / ("sniper-replay-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::Log::SetEchoToStderr(false);
  }
  ~ReplayTest() override { std::filesystem::remove_all(folder_); }

  struct Run {
    int exitCode;
    // Stays null when the run printed nothing on its output, as a refused replay does.
    engine::Json result;  // without the wall time
    std::string err;
  };
  // The options are taken by value, so forcing headless and the data folder leaves the caller's
  // copy unchanged. Runs that must not see each other's saves need different `dataName`s.
  Run RunIn(const std::string& dataName, CommandLine options) {
    options.headless = true;
    options.dataDir = (folder_ / dataName).string();
    std::ostringstream out, err;
    // Braced initialisers are evaluated left to right, so the error text is read only after the
    // game has ended.
    Run run{app::RunGame(options, out, err), {}, err.str()};
    // Parsing an empty text would throw, so a run without a result line skips this step.
    if (!out.str().empty()) {
      run.result = engine::Json::parse(out.str());
      run.result.erase("wallSeconds");
    }
    return run;
  }
  // Records `options` (an autopilot run) and replays it from a fresh data folder.
  void ExpectReplayMatches(const std::string& name, CommandLine options) {
    SCOPED_TRACE(name);
    const std::string file = (folder_ / (name + ".replay")).string();
    options.autoplay = AutoplayMode::Play;
    options.recordFile = file;
    const Run recorded = RunIn(name + "-recorded", options);
    // Two runs that both printed nothing would compare equal below, so a missing result has to
    // stop the check here.
    ASSERT_FALSE(recorded.result.is_null()) << recorded.err;
    // Nothing but the file name is passed on, so the level, the seed and the limits of the second
    // run have to come from the recording.
    CommandLine replay;
    replay.replayFile = file;
    const Run replayed = RunIn(name + "-replayed", replay);
    EXPECT_EQ(replayed.exitCode, recorded.exitCode) << replayed.err;
    EXPECT_EQ(replayed.result, recorded.result);
    // Two runs that both failed would also match each other; this makes sure the recording reaches
    // a win.
    EXPECT_EQ(recorded.result["result"], "complete") << "the autopilot wins every shipped level";
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string file = (folder_ / name).string();
    EXPECT_TRUE(engine::WriteFileAtomically(file, text));
    return file;
  }

  std::filesystem::path folder_;
};

TEST_F(ReplayTest, EveryShippedLevelsAutopilotRunReplaysToTheSameEnd) {
  const size_t levels = LoadGameContent(DefaultContentFolder()).levels.size();
  // With no levels the loop would run nothing and the test would pass.
  ASSERT_GT(levels, 0u);
  for (size_t level = 0; level < levels; ++level) {
    CommandLine options;
    options.level = static_cast<int>(level);
    ExpectReplayMatches("level-" + std::to_string(level), options);
  }
}

TEST_F(ReplayTest, ARunThroughTheMenusReplaysToTheSameEnd) {
  CommandLine options;
  // No level is named here, which sends the run through the menus; the limit of two levels gives
  // it an end.
  options.maxLevels = 2;
  ExpectReplayMatches("from-launch", options);
}

TEST_F(ReplayTest, WithoutItsInputsAReplayEndsOtherwise) {
  CommandLine options;
  options.level = 0;
  options.autoplay = AutoplayMode::Play;
  options.recordFile = (folder_ / "r.replay").string();
  const Run recorded = RunIn("recorded", options);
  app::Replay replay = app::ReadReplay(options.recordFile);
  // The frames and their times stay as recorded and only their `inside` events go, so a different
  // result comes from the missing input and not from a shorter run.
  for (app::ReplayFrame& frame : replay.frames) frame.inside.clear();
  CommandLine play;
  play.replayFile = Write("no-input.replay", app::ReplayText(replay));
  const Run replayed = RunIn("replayed", play);
  EXPECT_NE(replayed.result["result"], recorded.result["result"]) << "the replay really drives the run";
}

TEST_F(ReplayTest, FilesThatCannotBePlayedAreRefusedWithTheirFault) {
  // A small sound replay with a single frame. The cases built by `with` change one value of it, so
  // the refusal can be traced to that value.
  const char* valid = R"({"format":"sniper-replay","version":1,"seed":1,"level":0,"maxLevels":null,)"
                      R"("maxSeconds":null,"debug":false,"hero":false,"settings":[],"frames":[[0.0166,[],[]]]})";
  engine::Json doc = engine::Json::parse(valid);
  // Works on a copy, so one case never carries over into the next. The pointer names the place by
  // index: "/frames/0/2" is the third entry of the first frame.
  auto with = [&](const char* pointer, engine::Json value) {
    engine::Json changed = doc;
    changed[engine::Json::json_pointer(pointer)] = std::move(value);
    return changed.dump();
  };
  // The name serves as the trace, the replay's file name and the data folder's name, so it must be
  // unique and fit for a path.
  const struct {
    const char* name;
    std::string text;
    // A part of the expected message, giving the place of the fault counted from 0:
    // "frames[0][1][0][4]" is the first frame, its second entry, the first event there and that
    // event's fifth field, where the case puts 999.
    const char* message;
  } cases[] = {
      {"another version", with("/version", 2), "version: format version 2; this game plays version 1"},
      {"empty", "", ".replay"},
      {"not a replay", R"({"format":"something"})", "format: not a replay file"},
      {"event kind", with("/frames/0/2", engine::Json::parse(R"([["teleport",0,0,0,0,""]])")),
       "frames[0][2][0][0]: unknown event kind \"teleport\""},
      {"key out of range", with("/frames/0/1", engine::Json::parse(R"([["key-press",0,0,0,999,""]])")),
       "frames[0][1][0][4]: no such key"},
      {"frame time", with("/frames/0/0", -1), "frames[0][0]: expected a frame time"},
      {"frame time too short", with("/frames/0/0", 1e-30), "frames[0][0]: expected a frame time from 0.0001"},
      {"frame time too long", with("/frames/0/0", 1.0), "frames[0][0]: expected a frame time"},
      {"frames not a list", with("/frames", 5), "frames: expected a list"},
      {"a frame not a list", with("/frames", engine::Json::parse(R"([[0.0166,[],[]],7])")),
       "frames[1]: expected a list of 3"},
      {"level as text", with("/level", "zero"), "level: expected a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CommandLine play;
    play.replayFile = Write(std::string(c.name) + ".replay", c.text);
    const Run run = RunIn(c.name, play);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(play.replayFile), std::string::npos) << "the message names the file: " << run.err;
    // The run would have used a data folder named after the case, so its absence shows that the
    // replay is checked before the folder is created.
    EXPECT_FALSE(std::filesystem::exists(folder_ / c.name)) << "nothing was started";
  }
}

// A replay that is not a regular file, is too large or cannot be read is
// refused at once with what is wrong, never waited on or read into memory.
TEST_F(ReplayTest, AReplayThatIsNoRegularFileIsTooLargeOrUnreadableIsRefusedAtOnce) {
  // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here, so
  // the file's kind has to be checked without waiting on it.
  const std::filesystem::path fifo = folder_ / "fifo.replay";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path large = folder_ / "large.replay";
  { std::ofstream(large) << ""; }
  // Sets the size one byte past the limit without writing any content; the file must already exist
  // for this, hence the empty stream above.
  std::filesystem::resize_file(large, app::kReplayLimitBytes + 1);
  // This text lacks most fields of a replay, which does not matter: the read fails before there is
  // anything to parse.
  const std::string good = Write("good.replay", R"({"format":"sniper-replay"})");
  const struct {
    const char* name;
    std::string file;
    std::string message;
    bool readFails = false;
  } cases[] = {
      {"fifo", fifo.string(), fifo.string() + " is not a regular file"},
      {"folder", folder_.string(), folder_.string() + " is not a regular file"},
      {"device", "/dev/zero", "/dev/zero is not a regular file"},
      {"too large", large.string(), large.string() + " is larger than the limit of 64 MiB"},
      {"read error", good, good + " cannot be read: Input/output error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(20), [&] {
      // Made inside the timed call, so each case has its own set of faults and only the last one
      // has a failing read.
      FileFaults faults;
      if (c.readFails) faults.calls().read = FileFaults::ReadFailsWithIoError;
      CommandLine play;
      play.replayFile = c.file;
      const Run run = RunIn(c.name, play);
      // The whole error text is compared, so a second line or a different prefix fails the case
      // too.
      return run.exitCode == 3 && run.err == "sniper: replay " + c.message + "\n";
    }));
  }
}

// A replay carries what shapes the play; the deployment's settings (pages,
// endpoints, the link opener, ads) stay the local ones, and the log says which were left out.
TEST_F(ReplayTest, AReplaysDeploymentSettingsAreIgnoredForTheLocalOnes) {
  // The expected values come from the same settings file the game ships with, so editing that file
  // does not break the test.
  const DeploymentSettings local = DeploymentSettings::Load(DefaultContentFolder() / "settings.json");
  engine::Json doc = engine::Json::parse(R"({"format":"sniper-replay","version":1,"seed":1,"level":0,"maxLevels":null,)"
                                         R"("maxSeconds":0.5,"debug":false,"hero":false,"frames":[[0.0166,[],[]]]})");
  // Four deployment settings with values the run must not take, and one setting that shapes the
  // play and must be taken.
  doc["settings"] = {"publicAddressEndpoint=http://127.0.0.1:9/ip", "linkOpener=/bin/false", "storePage=https://x.invalid/",
                     "rewardedVideoAvailable=false", "graphics=low"};
  CommandLine play;
  play.replayFile = Write("settings.replay", doc.dump());
  // The log checks at the end must see the lines of this run only.
  engine::Log::Clear();
  const Run run = RunIn("settings", play);
  // A refused replay would give 3. Code 2 shows that the file was accepted and played, and that
  // the run stopped without completing the level.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  // Read after the run, so these are the settings the run put in force.
  const DeploymentSettings& used = DeploymentSettings::Current();
  EXPECT_EQ(used.publicAddressEndpoint, local.publicAddressEndpoint);
  EXPECT_EQ(used.linkOpener, local.linkOpener);
  EXPECT_EQ(used.storePage, local.storePage);
  EXPECT_EQ(used.rewardedVideoAvailable, local.rewardedVideoAvailable);
  EXPECT_EQ(used.graphics, engine::GraphicsQuality::Low) << "what shapes the play is taken";
  for (const char* ignored : {"publicAddressEndpoint=", "linkOpener=", "storePage=", "rewardedVideoAvailable="})
    EXPECT_TRUE(engine::Log::Contains(std::string("the deployment setting ") + ignored)) << ignored;
  // The counterpart to the loop above: a setting that was applied must not be reported as left
  // out.
  EXPECT_FALSE(engine::Log::Contains("the deployment setting graphics"));
}

}  // namespace
