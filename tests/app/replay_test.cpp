// A recorded run replayed headless from a fresh data folder ends the same way:
// the same result line (all but the wall time) and the same final-state hash.
// Replay files that cannot be played are refused with exit 3 and a message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "app/replay.h"
#include "core/game_content.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/json.h"

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder and
// removes it at the end. Data folders and replay files of its runs lie side by side in there and
// need different names.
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
    engine::Json result;  // without the wall time
    std::string err;
  };
  // Plays one run in the named data folder, always headless. A run that prints no result line
  // leaves `result` null, which callers can test for.
  Run RunIn(const std::string& dataName, CommandLine options) {
    options.headless = true;
    options.dataDir = (folder_ / dataName).string();
    std::ostringstream out, err;
    // Braced initialisers are evaluated from left to right, so the run has finished before
    // err.str() copies its messages. Moving `err` ahead of `exitCode` in Run would break this.
    Run run{app::RunGame(options, out, err), {}, err.str()};
    if (!out.str().empty()) {
      run.result = engine::Json::parse(out.str());
      // Wall time differs from run to run and would spoil the comparison of whole results.
      run.result.erase("wallSeconds");
    }
    return run;
  }
  // Records `options` (an autopilot run) and replays it from a fresh data folder.
  void ExpectReplayMatches(const std::string& name, CommandLine options) {
    SCOPED_TRACE(name);
    const std::string file = (folder_ / (name + ".replay")).string();
    // Callers set only what they vary, such as the level or the number of levels; autopilot and
    // recording are switched on here.
    options.autoplay = AutoplayMode::Play;
    options.recordFile = file;
    const Run recorded = RunIn(name + "-recorded", options);
    ASSERT_FALSE(recorded.result.is_null()) << recorded.err;
    // The replay is given nothing but the file, since seed, level and limits are stored in it.
    // Passing --autoplay as well would be refused.
    CommandLine replay;
    replay.replayFile = file;
    // A second data folder keeps the coins and unlocked levels saved by the recording out of the
    // replay.
    const Run replayed = RunIn(name + "-replayed", replay);
    EXPECT_EQ(replayed.exitCode, recorded.exitCode) << replayed.err;
    EXPECT_EQ(replayed.result, recorded.result);
    // Two runs that failed alike would also match, so the recording itself must be a win.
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
  // With no levels loaded the loop would check nothing and still pass.
  ASSERT_GT(levels, 0u);
  for (size_t level = 0; level < levels; ++level) {
    CommandLine options;
    options.level = static_cast<int>(level);
    ExpectReplayMatches("level-" + std::to_string(level), options);
  }
}

TEST_F(ReplayTest, ARunThroughTheMenusReplaysToTheSameEnd) {
  CommandLine options;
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
  // Only the `inside` events go; the frames themselves stay, so the replay differs from the
  // recording in its input and not in its number of frames.
  for (app::ReplayFrame& frame : replay.frames) frame.inside.clear();
  CommandLine play;
  play.replayFile = Write("no-input.replay", app::ReplayText(replay));
  const Run replayed = RunIn("replayed", play);
  EXPECT_NE(replayed.result["result"], recorded.result["result"]) << "the replay really drives the run";
}

TEST_F(ReplayTest, FilesThatCannotBePlayedAreRefusedWithTheirFault) {
  // A minimal valid replay of one frame: its time, then two lists of events. Most cases below
  // change a single value of it, so the fault reported can only come from that value.
  const char* valid = R"({"format":"sniper-replay","version":1,"seed":1,"level":0,"maxLevels":null,)"
                      R"("maxSeconds":null,"debug":false,"hero":false,"settings":[],"frames":[[0.0166,[],[]]]})";
  engine::Json doc = engine::Json::parse(valid);
  // Works on a copy, so no case sees another's change. The pointer /frames/0/2 names the second
  // event list of the first frame; an error in it reads frames[0][2][0][0], that is, first event,
  // first field.
  auto with = [&](const char* pointer, engine::Json value) {
    engine::Json changed = doc;
    changed[engine::Json::json_pointer(pointer)] = std::move(value);
    return changed.dump();
  };
  const struct {
    const char* name;
    std::string text;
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
    // The data folder bears the case's name without .replay, so finding it would mean that the run
    // got as far as creating it.
    EXPECT_FALSE(std::filesystem::exists(folder_ / c.name)) << "nothing was started";
  }
}

}  // namespace
