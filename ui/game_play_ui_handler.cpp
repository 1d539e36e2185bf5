/*
 * Answers operations called by name, and direct calls, by switching panels, changing the time
 * scale and loading scenes. A win runs as a chain of delayed steps: LevelComplete hides the HUD,
 * the result panel follows, and that step schedules the rating prompt and the return of the music.
 * A loss shows its panel at once. The way to the next level leads through the menu scene, with a
 * flag left in DataManager telling the menu which screen to open.
 */
#include "ui/game_play_ui_handler.h"

#include <string>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "core/sniper_constants.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "ui/result_panels.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void GamePlayUIHandler::OnCreate() {
  instance = this;
  // The Invoke calls below use these names, so the strings must match letter for letter, including
  // the spelling "Compelte".
  RegisterOperation("StartGame", &GamePlayUIHandler::StartGame);
  RegisterOperation("PauseGame", &GamePlayUIHandler::PauseGame);
  RegisterOperation("ResumeGame", &GamePlayUIHandler::ResumeGame);
  RegisterOperation("NextLevel", &GamePlayUIHandler::NextLevel);
  RegisterOperation("MainMenu", &GamePlayUIHandler::MainMenu);
  RegisterOperation("QuitGame", &GamePlayUIHandler::QuitGame);
  RegisterOperation("Restart", &GamePlayUIHandler::Restart);
  RegisterOperation("ShowLevelCompelteAfterDelay", &GamePlayUIHandler::ShowLevelCompelteAfterDelay);
  RegisterOperation("RateUS", &GamePlayUIHandler::RateUS);
  RegisterOperation("ResumeGamePlayMusic", &GamePlayUIHandler::ResumeGamePlayMusic);
  RegisterOperation("HideGamePlayUI", &GamePlayUIHandler::HideGamePlayUI);
  if (coinsText) coinsText->text = std::to_string(runtime().preferences().GetInt(SniperConstants::coins, 0));
}

void GamePlayUIHandler::OnStart() { Show(objective, true); }

// Drops the delayed steps still pending, so no result panel, rating prompt or music change fires
// after the object has been switched off.
void GamePlayUIHandler::OnDeactivate() { CancelInvoke(); }

void GamePlayUIHandler::StartGame() { Show(gpPanel, true); }

void GamePlayUIHandler::PauseGame() {
  Show(pauseMenu, true);
  runtime().time().timeScale = 0.f;
  if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
}

void GamePlayUIHandler::ResumeGame() {
  Show(pauseMenu, false);
  runtime().time().timeScale = 1.f;
  if (GameManager* gm = GameManager::Instance()) gm->ShowBanner();
}

void GamePlayUIHandler::NextLevel() {
  // MainMenu::OnCreate reads this flag, opens the level selection instead of the main screen and
  // clears the flag again.
  if (DataManager* data = DataManager::Instance()) data->showLevelSelection = true;
  runtime().scenes().LoadScene("MainMenu");
}

void GamePlayUIHandler::MainMenu() { runtime().scenes().LoadScene("MainMenu"); }

void GamePlayUIHandler::QuitGame() { runtime().scenes().LoadScene("MainMenu"); }

void GamePlayUIHandler::Restart() { runtime().scenes().LoadScene("GamePlay"); }

void GamePlayUIHandler::LevelComplete() {
  if (GameManager* gm = GameManager::Instance()) gm->HideBanner();
  Show(gpPanel, false);
  Invoke("ShowLevelCompelteAfterDelay", 1.5f);
}

void GamePlayUIHandler::ShowLevelCompelteAfterDelay() {
  Show(levelComplete, true);
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowInterstitial(4);
  if (SoundManager* sound = SoundManager::Instance()) sound->PauseMusic();
  Invoke("RateUS", 0.5f);
  // Both delays count from the moment the panel shows: the rating check comes 2 seconds after
  // LevelComplete, the music 6.5 seconds after it.
  Invoke("ResumeGamePlayMusic", 5.f);
}

void GamePlayUIHandler::RateUS() {
  DataManager* data = DataManager::Instance();
  if (!data) return;
  bool dueLevel = data->currentLevelSelected == 1 || data->currentLevelSelected == 7;
  // The prompt needs both a due level and a missing preference key; once the key exists, whatever
  // its value, the prompt stays away.
  if (dueLevel && !runtime().preferences().HasKey(SniperConstants::rateUS)) Show(rateUS, true);
}

void GamePlayUIHandler::ResumeGamePlayMusic() {
  // The player may have left for another scene during the five seconds; the gameplay music must
  // not resume there.
  if (runtime().scenes().activeSceneIndex() != kGamePlaySceneIndex) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeMusic();
}

void GamePlayUIHandler::LevelFail() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->HideBanner();
  // The cause is written before the panel is shown, and becomes empty without a GameManager, so no
  // text from earlier stays on it.
  if (auto* panel = levelFail ? levelFail->GetComponent<LevelFailPanelHandler>() : nullptr; panel && panel->cause)
    panel->cause->text = gm ? gm->failLine() : std::string{};
  Show(levelFail, true);
  Show(gpPanel, false);
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowInterstitial(4);
}

void GamePlayUIHandler::HideGamePlayUI() { Show(gpPanel, false); }
