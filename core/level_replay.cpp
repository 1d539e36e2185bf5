/*
 * Records each frame's delta and input while a level is played, then feeds them back through the
 * same frame hooks. BeforeStep opens a frame, OnInput notices a new gameplay scene or the first
 * replayed frame, and OnAfterLateFrame either replays input that arrived inside the frame or ends
 * the recording. Watch exchanges the player's state for the recorded one and Stop exchanges it
 * back; playing_ holds the player's state meanwhile and doubles as the mode flag.
 */
#include "core/level_replay.h"

#include <system_error>

#include "core/data_manager.h"
#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/data_folder.h"
#include "platform/engine/objects/scene.h"
#include "ui/game_play_ui_handler.h"

namespace {

constexpr const char* kGamePlayScene = "GamePlay";
constexpr const char* kMenuScene = "MainMenu";
// The recording goes on this long after a result panel shows, so its replay ends on the result.
constexpr double kSecondsAfterResult = 2.0;
// Room for 10800 frames, reserved up front; a longer recording still grows past it.
constexpr size_t kReservedFrames = 60 * 180;  // three minutes at 60 frames a second

bool ResultShown() {
  GamePlayUIHandler* ui = GamePlayUIHandler::Instance();
  return ui && (ui->levelCompleteShown() || ui->levelFailShown());
}

}  // namespace

LevelReplay::LevelReplay(engine::Runtime& runtime) : runtime_(runtime) {
  // Both are systems, kept for the runtime's life, so the listener is never removed.
  runtime_.system<engine::InputFeed>().AddListener([this](const engine::InputEvent& e) {
    // Nothing is collected during a replay, so frames_ stays unchanged while next_ walks through
    // it.
    if (playing()) return;
    if (!runtime_.inFrame())
      pending_.push_back(e);
    else if (recording_ && !frames_.empty())
      frames_.back().inside.push_back(e);
  });
}

LevelReplay* LevelReplay::Current() {
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  return runtime ? runtime->findSystem<LevelReplay>() : nullptr;
}

std::filesystem::path LevelReplay::SandboxFolder(const std::filesystem::path& dataFolder) { return dataFolder / "replay"; }

float LevelReplay::BeforeStep(float delta) {
  if (playing()) {
    if (runtime_.system<engine::InputFeed>().playback.exitRequested || next_ >= frames_.size()) {
      // Finish clears playing_, so this step already runs as an ordinary frame with the live
      // delta.
      Finish();
      return delta;
    }
    const engine::RecordedFrame& frame = frames_[next_++];
    auto& feed = runtime_.system<engine::InputFeed>();
    for (const engine::InputEvent& e : frame.between) feed.FeedRecorded(e);
    return frame.delta;
  }
  lastDelta_ = delta;
  // Swapping reuses both buffers. between_ and lastDelta_ must outlive this call because
  // BeginRecording, reached later from OnInput, needs them for its first frame.
  between_.swap(pending_);
  pending_.clear();
  if (recording_) frames_.push_back({delta, between_, {}});
  return delta;
}

void LevelReplay::OnInput() {
  if (playing()) {
    if (!firstPlayedFrame_) return;
    // The recording began here, in the first frame of its gameplay scene.
    firstPlayedFrame_ = false;
    // BeginRecording copied the generator at this same point, so numbers drawn since Watch cannot
    // shift the replayed sequence.
    runtime_.random() = start_->random;
    auto& feed = runtime_.system<engine::InputFeed>();
    if (bar) bar->SetActive(true);
    feed.playback.exitArea = bar;
    return;
  }
  const engine::SceneLoader& scenes = runtime_.scenes();
  if (scenes.activeSceneName() != kGamePlayScene) {
    recording_ = false;
    return;
  }
  if (scenes.activeSceneId() == gameplayScene_) return;
  gameplayScene_ = scenes.activeSceneId();
  BeginRecording();
}

void LevelReplay::BeginRecording() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  start_ = Start{data->currentLevelSelected,
                 runtime_.random(),
                 engine::ReadWholeFile(runtime_.preferences().file()),
                 data->dataContainer,
                 {static_cast<float>(runtime_.screen().width), static_cast<float>(runtime_.screen().height)},
                 runtime_.time().timeScale};
  frames_.clear();
  frames_.reserve(kReservedFrames);
  // BeforeStep ran for this frame before recording_ was set, so the frame is added by hand;
  // without it the replay would start one frame late.
  frames_.push_back({lastDelta_, between_, {}});
  recording_ = true;
  resultShownAt_.reset();
}

void LevelReplay::OnAfterLateFrame() {
  if (playing()) {
    // BeforeStep has already advanced next_, so the current frame is next_ - 1: after the first
    // one next_ is 1 and frames_[0].inside is fed. Zero means no frame has been played since
    // Watch.
    if (next_ == 0 || next_ > frames_.size()) return;
    auto& feed = runtime_.system<engine::InputFeed>();
    for (const engine::InputEvent& e : frames_[next_ - 1].inside) feed.FeedRecorded(e);
    return;
  }
  if (!recording_) return;
  const double now = runtime_.time().unscaledTime;
  // Only the first sighting sets the time: a panel seen at 40.0 ends the recording at the first
  // late frame from 42.0 on.
  if (!resultShownAt_ && ResultShown()) resultShownAt_ = now;
  if (resultShownAt_ && now - *resultShownAt_ >= kSecondsAfterResult) recording_ = false;
}

bool LevelReplay::Watch() {
  DataManager* data = DataManager::Instance();
  if (!available() || playing() || !data) return false;
  recording_ = false;
  const std::filesystem::path dataFolder = runtime_.paths().dataFolder;
  const std::filesystem::path sandbox = SandboxFolder(dataFolder);
  // The file work comes before playing_ is set, so when it fails the player's state is still in
  // place and only the recording has stopped.
  try {
    std::error_code ignored;
    std::filesystem::remove_all(sandbox, ignored);
    const engine::DataFolderLock sandboxLock = engine::PrepareDataFolder(sandbox);
    const std::filesystem::path preferencesFile = sandbox / runtime_.preferences().file().filename();
    std::string error;
    if (start_->preferencesFile && !engine::WriteFileAtomically(preferencesFile, *start_->preferencesFile, &error))
      throw engine::DataError(preferencesFile.string() + ": " + error);
    engine::Preferences sandboxPreferences(preferencesFile);
    // The preferences are moved out, so the runtime's object must be refilled right after this.
    playing_.emplace(Kept{dataFolder, std::move(runtime_.preferences()), data->dataContainer, data->currentLevelSelected,
                          data->showLevelSelection, runtime_.random(), runtime_.time().timeScale});
    runtime_.preferences() = std::move(sandboxPreferences);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("replay: the level's replay cannot be played: ") + e.what());
    return false;
  }
  runtime_.SetDataFolder(sandbox);
  data->dataContainer = start_->record;
  data->currentLevelSelected = start_->level;
  Mute(true);
  runtime_.time().timeScale = start_->timeScale;
  auto& feed = runtime_.system<engine::InputFeed>();
  feed.playback = {true, {}, false};
  feed.FeedRecorded({engine::InputEvent::Kind::ScreenSize, start_->screen, 0.f, 0, {}});
  next_ = 0;
  firstPlayedFrame_ = true;
  runtime_.scenes().LoadScene(kGamePlayScene);
  return true;
}

void LevelReplay::Finish() {
  // The player's state has to be back before the menu scene is requested.
  Stop();
  runtime_.scenes().LoadScene(kMenuScene);
}

void LevelReplay::Stop() {
  if (!playing()) return;
  runtime_.system<engine::InputFeed>().playback = {};
  Kept kept = std::move(*playing_);
  playing_.reset();
  runtime_.preferences() = std::move(kept.preferences);
  runtime_.SetDataFolder(kept.dataFolder);
  if (DataManager* data = DataManager::Instance()) {
    data->dataContainer = kept.record;
    data->currentLevelSelected = kept.level;
    data->showLevelSelection = kept.showLevelSelection;
  }
  runtime_.random() = kept.random;
  runtime_.time().timeScale = kept.timeScale;
  Mute(false);
  std::error_code ignored;
  // The path comes from the kept folder, and an error is ignored because Watch clears leftovers
  // too.
  std::filesystem::remove_all(SandboxFolder(kept.dataFolder), ignored);
}

void LevelReplay::Mute(bool muted) {
  if (auto* analytics = dynamic_cast<engine::LocalAnalytics*>(&engine::Analytics(runtime_))) analytics->muted = muted;
}
