#include "core/game_play_objective_handler.h"

#include "core/cut_scene_control.h"
#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/captions.h"
#include "platform//engine/base/log.h"
#include "ui/game_play_ui_handler.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (label) label->text = text;
}

// Bytes of the UTF-8 character that starts at `lead`, so a typed text never
// shows half a character.
size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void GamePlayObjectiveHandler::OnCreate() {
  instance = this;
  RegisterOperation("StartGame", &GamePlayObjectiveHandler::StartGame);
  RegisterOperation("StartMission", &GamePlayObjectiveHandler::StartMission);
  RegisterOperation("SetTimeScale", &GamePlayObjectiveHandler::SetTimeScale);
  if (const LevelsData* data = CurrentLevel()) ShowGamePlayTargetInfo(*data);
}

const LevelsData* GamePlayObjectiveHandler::CurrentLevel() const {
  DataManager* data = DataManager::Instance();
  if (!data || !data->allStaticData) return nullptr;
  const auto& levels = data->allStaticData->levelData;
  if (data->currentLevelSelected < 0 || data->currentLevelSelected >= static_cast<int>(levels.size())) {
    engine::Log::Error("GamePlayObjectiveHandler: no texts for level " + std::to_string(data->currentLevelSelected));
    return nullptr;
  }
  return &levels[data->currentLevelSelected];
}

void GamePlayObjectiveHandler::ShowGamePlayTargetInfo(const LevelsData& data) {
  SetText(targetInGamePlay, " " + data.gamePlatTargetDetail);
}

void GamePlayObjectiveHandler::ShowObjective(bool leftSidePanelVal) {
  if (leftSidePanelVal) {
    Show(leftSidePanel, true);
    ShowLeftSideData();
    return;
  }
  Show(parent, true);
  if (CurrentLevel())
    StartRoutine(StartText(), "StartText");
  else
    // Without texts to type the panel keeps its scene texts and offers its
    // start button at once, so the level can still be started.
    Show(startButton, true);
}

// Without texts the side panel keeps its scene texts; time stops all the same.
void GamePlayObjectiveHandler::ShowLeftSideData() {
  if (const LevelsData* data = CurrentLevel()) {
    SetText(leftTargetDetail, data->targetDescription);
    SetText(leftMissionName, data->gameplayHeading);
    SetText(leftObjectiveDeatail, data->missionDescription);
    ShowGamePlayTargetInfo(*data);
  }
  Invoke("SetTimeScale", kTimeStopDelay);
}

engine::Routine GamePlayObjectiveHandler::StartText() {
  const LevelsData* data = CurrentLevel();
  const std::string text = data ? data->missionDescription : std::string{};
  if (data) {
    SetText(targetDetail, data->targetDescription);
    ShowGamePlayTargetInfo(*data);
    SetText(missionName, data->missionHeading);
  }
  SetText(objectiveDeatail, "");
  // Typed in its final layout: each character appears where it stays.
  if (objectiveDeatail) objectiveDeatail->typedInto = text;
  // Character k is due kSecondsPerCharacter × k after the start and the button
  // one step after the last, on the game clock: a frame that passes more than
  // one due time types them all, so the typing keeps its pace at any frame rate.
  const double start = runtime().time().time;
  auto due = [&](size_t step) { return runtime().time().time - start + 1e-6 >= step * double{kSecondsPerCharacter}; };
  size_t typed = 0;
  for (size_t at = 0; at < text.size();) {
    while (!due(typed)) co_await engine::NextFrame();
    size_t length = CharacterLength(static_cast<unsigned char>(text[at]));
    if (objectiveDeatail) objectiveDeatail->text += text.substr(at, length);
    at += length;
    ++typed;
    if (aud) aud->Play();
    runtime().system<engine::Captions>().Show("[TYPING]", 0.3f);
  }
  while (typed > 0 && !due(typed)) co_await engine::NextFrame();
  Show(startButton, true);
}

void GamePlayObjectiveHandler::SetTimeScale() {
  runtime().time().timeScale = 0.f;
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) Show(ui->gpPanel, false);
}

void GamePlayObjectiveHandler::StartGame() {
  // A press before time has stopped must not be followed by the stop.
  CancelInvoke("SetTimeScale");
  runtime().time().timeScale = 1.f;
  Show(leftSidePanel, false);
  StopAllCutScenes(runtime());
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) Show(ui->gpPanel, true);
  // A level that opened with a cut scene has not started yet; the cut scene
  // just stopped will not start it, so the press does.
  if (GameManager* gm = GameManager::Instance()) gm->StartLevel();
}

void GamePlayObjectiveHandler::StartMission() {
  Show(parent, false);
  if (GameManager* gm = GameManager::Instance()) gm->StartLevel();
  if (aud) aud->volume = 0.f;
}
