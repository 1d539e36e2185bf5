// LevelReplay: the last level played, kept so that its result panels can play
// it back. From the first frame of each gameplay scene it keeps the state the
// level started from (the random state, the preferences file, the save record,
// the screen size) and every input the input feed was given, frame by frame.
//
// Watch() plays that level again from a sandbox: a data folder of its own
// under the data folder (preferences and save file as they were at the level's
// start), with analytics muted, so the player's coins, unlocks, save file,
// preferences and analytics are never touched. While it plays, the recorded
// inputs steer and the player's own are ignored (InputFeed::playback), except
// Escape, a gamepad's B or a press on the "ReplayBar" shown over it, which end
// it. When the recorded frames run out or the player exits, the player's own
// state is put back as it was and the main menu opens: the result panel that
// was left belongs to the scene the replay rebuilt, so it is not shown again.
//
// The frame loop calls BeforeStep with each frame's delta before the step and
// steps by what it returns (the recorded delta while a replay plays). Installed
// on window runs only; Current() is null elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/game_save_data.h"
#include "platform/engine/io/preferences.h"
#include "platform/engine/objects/random.h"
#include "platform/engine/objects/runtime.h"
#include "platform/input_feed.h"

class LevelReplay : public engine::System {
 public:
  explicit LevelReplay(engine::Runtime& runtime);

  // The installed one, or null.
  static LevelReplay* Current();

  float BeforeStep(float delta);
  void OnInput() override;
  void OnAfterLateFrame() override;

  // A level was recorded from its start (its replay's own panels offer it too).
  bool available() const { return start_.has_value() && !frames_.empty(); }
  bool playing() const { return playing_.has_value(); }
  // Starts the replay; false (and the log says why) when the sandbox cannot be made.
  bool Watch();
  // Ends a replay that plays, putting the player's state back, without opening
  // the menu: the run ends (the window closed) and reads that state.
  void Stop();
  // The recorded level's number and frames.
  int level() const { return start_ ? start_->level : -1; }
  size_t frameCount() const { return frames_.size(); }
  // The sandbox's folder under the data folder.
  static std::filesystem::path SandboxFolder(const std::filesystem::path& dataFolder);

  // The bar shown over a replay, whose press ends it; the gameplay scene sets it.
  engine::Ref<engine::SceneObject> bar;

 private:
  struct Start {
    int level = 0;
    engine::Random random;
    std::optional<std::string> preferencesFile;  // its bytes, when there was one
    GameSaveData record;
    engine::Vec2 screen{0.f};
    float timeScale = 1.f;
  };
  // The player's own state, kept while a replay plays.
  struct Kept {
    std::filesystem::path dataFolder;
    engine::Preferences preferences;
    GameSaveData record;
    int level = 0;
    bool showLevelSelection = false;
    engine::Random random;
    float timeScale = 1.f;
  };

  void BeginRecording();
  // Stop, then the main menu.
  void Finish();
  void Mute(bool muted);

  engine::Runtime& runtime_;
  int gameplayScene_ = -1;  // the id of the gameplay scene last seen
  float lastDelta_ = 1.f / 60.f;
  std::vector<engine::InputEvent> pending_;  // fed since the last frame
  std::vector<engine::InputEvent> between_;  // fed before the frame now stepping
  bool recording_ = false;
  std::optional<Start> start_;
  std::vector<engine::RecordedFrame> frames_;
  std::optional<Kept> playing_;
  std::optional<double> resultShownAt_;  // unscaled seconds
  bool firstPlayedFrame_ = false;
  size_t next_ = 0;  // the frame BeforeStep plays next
};
