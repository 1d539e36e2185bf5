// Replays: a run's seed and the options that shape it, then every input the
// game was fed, frame by frame, with each frame's delta time. Inputs fed
// between two frames (the window's events) are kept apart from those fed
// inside a frame (the autopilot's, after the late phase), so a replay applies
// each at the point it first arrived. A replay started from the same data
// folder state as the recording gives the same run.
//
// The file is JSON: {"format": "sniper-replay", "version": 1, "seed", "level",
// "maxLevels", "maxSeconds", "debug", "hero", "settings", "frames": [[delta,
// [between...], [inside...]], ...]}, each event [kind, x, y, value, id, name].
// A file is read only when it is a regular file of at most 64 MiB, and its
// frames are decoded one at a time as they are parsed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/engine/objects/runtime.h"
#include "platform/input_feed.h"

namespace app {

inline constexpr int kReplayFormatVersion = 1;
// The largest replay file read.
inline constexpr std::uintmax_t kReplayLimitBytes = std::uintmax_t{64} << 20;

using ReplayFrame = engine::RecordedFrame;

struct Replay {
  unsigned long long seed = 1;
  std::optional<int> level;
  std::optional<int> maxLevels;
  std::optional<double> maxSeconds;
  bool debug = false;
  bool hero = false;
  std::vector<std::string> settings;
  std::vector<ReplayFrame> frames;

  // The recorded options of a run, over `options`' own choices of window and output.
  static Replay Of(const CommandLine& options);
  // Puts the recorded options in `options`. Of the recorded settings only
  // those that shape play are taken; the deployment's (pages, endpoints, the
  // link opener, ads) stay the local ones. The settings left out.
  std::vector<std::string> ApplyTo(CommandLine& options) const;
};

// A replay file that cannot be used: the message names the file, the field and what is wrong.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ReplayText(const Replay& replay);
// Throws ReplayError.
Replay ReadReplay(const std::filesystem::path& file);

// Keeps what the input feed applies, frame by frame; BeforeStep opens each frame.
class ReplayRecorder {
 public:
  ReplayRecorder(engine::Runtime& runtime, Replay& replay);
  ~ReplayRecorder();
  void BeforeStep(float delta);

 private:
  engine::Runtime& runtime_;
  Replay& replay_;
  std::vector<engine::InputEvent> pending_;  // fed since the last frame
  int listener_ = 0;
};

// Feeds a replay's inputs back: BeforeStep applies the next frame's
// between-frame events and gives its delta; the inside events follow after
// that frame's late phase, where the autopilot fed them.
class ReplayPlayer : public engine::System {
 public:
  ReplayPlayer(engine::Runtime& runtime, const Replay& replay) : runtime_(runtime), replay_(replay) {}
  float BeforeStep();
  // True once every recorded frame has been stepped.
  bool done() const { return next_ >= replay_.frames.size(); }
  void OnAfterLateFrame() override;

 private:
  engine::Runtime& runtime_;
  const Replay& replay_;
  size_t next_ = 0;  // the frame BeforeStep opens next
};

}  // namespace app
