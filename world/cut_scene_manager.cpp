/*
 * Loads the level's timelines once at creation, then plays them by index on the object's timeline
 * player. Playing switches the cut-scene camera on and hides the aim; both are undone either by a
 * stop asked for here or by the player's own stopped event. The stopping_ flag tells these two
 * paths apart, so only the second is announced to listeners.
 */
#include "world/cut_scene_manager.h"

#include <filesystem>
#include <string>

#include "core/cut_scene_content.h"
#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/resources.h"
#include "weapons/fps_input_controller.h"

namespace {

// The game manager's selection comes before the data manager's; with neither present the level is
// 0.
int CurrentLevelNo() {
  if (GameManager* gm = GameManager::Instance()) return gm->GetCurrentSelectedLevelNo();
  if (DataManager* data = DataManager::Instance()) return data->currentLevelSelected;
  return 0;
}

}  // namespace

void CutSceneManager::OnCreate() {
  instance = this;
  director = GetComponent<engine::TimelinePlayer>();
  if (director) {
    director->clock = engine::TimelineClock::UnscaledTime;
    director->wrapMode = engine::TimelineWrap::None;
    director->stopped.AddListener(this, &CutSceneManager::OnDirectorStopped);
  } else {
    engine::Log::Error("CutSceneManager: no timeline player on '" + object().name() + "'");
  }
  const std::string folder = CutSceneFolder(CurrentLevelNo());
  playableAssets.clear();
  engine::Resources& resources = engine::Resources::Of(runtime());
  // A level without cut scenes has no folder; that is no fault.
  std::error_code ec;
  // The error-code overload reports a path that cannot be read as no directory instead of
  // throwing.
  if (!std::filesystem::is_directory(resources.contentFolder() / "resources" / folder, ec)) return;
  for (const engine::JsonResource& resource : resources.LoadAllJson(folder)) {
    std::string error;
    auto asset = engine::TimelineAsset::FromJson(resource.document, folder + resource.name, error);
    if (!asset) {
      engine::Log::Error("CutSceneManager: " + error);
      continue;
    }
    // Numbers count only the timelines that loaded: if the second of three fails, the third plays
    // as number 1.
    playableAssets.push_back(std::move(asset));
  }
}

void CutSceneManager::OnDestroy() {
  if (director) director->stopped.RemoveListener(this, &CutSceneManager::OnDirectorStopped);
}

bool CutSceneManager::PlayCutSceneForLevel(int cutSceneNo) {
  engine::Log::Info("Here In the play");
  if (cutSceneNo < 0 || cutSceneNo >= static_cast<int>(playableAssets.size())) {
    engine::Log::Error("CutSceneManager: no cut scene " + std::to_string(cutSceneNo) + " in " +
                       CutSceneFolder(CurrentLevelNo()));
    return false;
  }
  if (!director) return false;
  if (cam) cam->SetEnabled(true);
  director->Play(playableAssets[cutSceneNo]);
  // Only the player's state tells whether the start worked; if it did not, the camera is switched
  // off again and the aim is left alone.
  if (director->state() == engine::PlayState::Playing) {
    HideAim();
    return true;
  }
  if (cam) cam->SetEnabled(false);
  return false;
}

void CutSceneManager::StopAllCutScenes() {
  // Set just around Stop, so a stopped event raised during it returns early and cutSceneEnded
  // stays quiet.
  stopping_ = true;
  if (director) director->Stop();
  stopping_ = false;
  if (cam) cam->SetEnabled(false);
  RestoreAim();
}

void CutSceneManager::HideAim() {
  if (auto* input = runtime().FindFirst<FPSInputController>()) {
    input->HideAim();
    aimHidden_ = true;
  }
}

void CutSceneManager::RestoreAim() {
  // The flag is set only when HideAim found a controller, so each hide is undone at most once.
  if (!aimHidden_) return;
  aimHidden_ = false;
  if (auto* input = runtime().FindFirst<FPSInputController>()) input->DoNotZoom();
}

bool CutSceneManager::isPlaying() const { return director && director->state() == engine::PlayState::Playing; }

void CutSceneManager::OnDirectorStopped() {
  // A stop asked for here, or one because the scene is going away, hands nothing on.
  if (stopping_ || !isActiveAndEnabled()) return;
  if (cam) cam->SetEnabled(false);
  RestoreAim();
  // Raised last, so a listener that starts the next cut scene does not have its camera and aim
  // undone by the steps above.
  cutSceneEnded.Invoke();
}
