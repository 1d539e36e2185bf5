/*
 * Drives one attempt at a level through a few state changes. OnCreate prepares the scene, OnStart
 * either plays the opening cut scene or calls StartLevel, and kills or a broken rule then lead to
 * LevelComplete or FailLevel. Two flags order this: gameStarted lets the counters be set once, and
 * isCompleted lets the first ending stand. A win finishes a frame or more later in
 * WaitForTimeScale, which pays the reward, shows the panel and unlocks the next level, in that
 * order. Fail rules read their time through PlayDeltaTime, which rests on an answer worked out
 * once per frame.
 */
#include "core/game_manager.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/cut_scene_control.h"
#include "core/data_manager.h"
#include "core/game_play_objective_handler.h"
#include "core/saturating_int.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_settings.h"
#include "platform/player_options.h"
#include "services/vuskel_analytics_manager.h"
#include "ui/game_play_ui_handler.h"
#include "weapons/camera_follow_bullet.h"
#include "weapons/fps_input_controller.h"
#include "world/cut_scene_manager.h"
#include "world/figure_top.h"
#include "world/enemy_health_manager.h"

namespace {

// Level indexes start at 0 and event names at 1, so index 0 with "_ST" gives "L_1_ST". The sum is
// done in 64 bits, so the largest int cannot overflow.
std::string NumberedEvent(int levelIndex, const char* suffix) {
  return "L_" + std::to_string(std::int64_t{levelIndex} + 1) + suffix;
}

}  // namespace

// The scene can run without a DataManager; the level then comes from levelNoToStartForTesting. The
// result is not range-checked here, so callers that index with it check it first.
int GameManager::GetCurrentSelectedLevelNo() const {
  if (DataManager* data = DataManager::Instance()) return data->currentLevelSelected;
  return levelNoToStartForTesting;
}

// Returns a pointer into gamePlayLevelData, which stays valid until that vector is resized or
// replaced. An index outside it is logged and gives null, which callers must handle.
const GamePlayLevelsData* GameManager::CurrentLevelData() const {
  int level = GetCurrentSelectedLevelNo();
  if (level < 0 || level >= static_cast<int>(gamePlayLevelData.size())) {
    engine::Log::Error("GameManager: no gameplay data for level " + std::to_string(level));
    return nullptr;
  }
  return &gamePlayLevelData[level];
}

engine::FirstPersonController* GameManager::PlayerController() const {
  return Player ? Player->GetComponent<engine::FirstPersonController>() : nullptr;
}

engine::GunHandler* GameManager::Handle() const { return runtime().FindFirst<engine::GunHandler>(); }

void GameManager::OnCreate() {
  instance = this;
  // The string is the operation's key and is separate from the method's name, so renaming a method
  // must leave the string as it is.
  RegisterOperation("StartLevel", &GameManager::StartLevel);
  RegisterOperation("ShowOffscreenIndicators", &GameManager::ShowOffscreenIndicators);
  RegisterOperation("ResetAllCutSceneText", &GameManager::ResetAllCutSceneText);
  RegisterOperation("OnEliminatenemies", &GameManager::OnEliminatenemies);
  RegisterOperation("OnPlayerHealthDown", &GameManager::OnPlayerHealthDown);

  gameStarted = false;
  totalHeadShotsTaken = 0;
  engine::Time& time = runtime().time();
  // The objective panel stops time by setting timeScale to 0, so the level sets it back to 1
  // before anything is timed. A fixed step of 0.02 s makes 50 steps a second.
  time.timeScale = 1.f;
  time.fixedDeltaTime = 0.02f;

  int level = GetCurrentSelectedLevelNo();
  if (level >= 0 && level < static_cast<int>(allLevelsData.size()) && allLevelsData[level])
    allLevelsData[level]->SetActive(true);
  else
    engine::Log::Error("GameManager: no level root for level " + std::to_string(level));

  // Runs before the camera is moved, because the camera copies the player's position and needs the
  // one for this level.
  AssignPostions();
  if (camera && Player) camera->transform().SetPosition(Player->transform().position());
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->LoadRewardedVideo(5);
  FogSetting(level);
  // ShowBanner does nothing while the scope image is up, so hiding first leaves the banner off in
  // that case.
  HideBanner();
  ShowBanner();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusic(sound->gpSound);
}

// Without level data or a player everything stays where the scene put it. The start pose and the
// camera angles are each optional, while the look limits are set in either case.
void GameManager::AssignPostions() {
  const GamePlayLevelsData* d = CurrentLevelData();
  if (!d || !Player) return;
  if (d->playerStartPostion) {
    engine::Transform& start = d->playerStartPostion->transform();
    Player->transform().SetPositionAndRotation(start.position(), start.rotation());
  }
  // The camera angles go to the player's first child, in local space, so they add to the body's
  // rotation set above. The order of the player's children therefore matters.
  if (d->cameraSpawnPostion)
    if (engine::SceneObject* holder = Player->FirstChild())
      holder->transform().SetLocalEulerAngles(d->cameraSpawnPostion->transform().localEulerAngles());
  if (auto* controller = PlayerController()) controller->SetLookLimits(d->minX, d->maxX, d->minY, d->maxY);
  // Index 0 is the first level, where aiming is switched off.
  if (GetCurrentSelectedLevelNo() == 0)
    if (auto* input = Player->GetComponent<FPSInputController>()) input->canNotAim = true;
}

void GameManager::FogSetting(int levelDataValue) {
  // Returns without a message because AssignPostions, called earlier in OnCreate, has already
  // logged an index outside this same vector.
  if (levelDataValue < 0 || levelDataValue >= static_cast<int>(gamePlayLevelData.size())) return;
  const GamePlayLevelsData& d = gamePlayLevelData[levelDataValue];
  auto& settings = engine::RenderSettings::Of(runtime());
  // The sky materials are a list of their own, so the index is checked again here. A missing
  // material leaves the current sky, and the fog below is still applied.
  if (d.skybox >= 0 && d.skybox < static_cast<int>(material.size()))
    settings.skyMaterial = material[d.skybox];
  else
    engine::Log::Error("GameManager: no sky material " + std::to_string(d.skybox));
  settings.fog = true;
  settings.fogColor = d.fogColor;
  settings.fogDensity = d.fogDensity;
}

void GameManager::HideBanner() {
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->HideBanner();
}

void GameManager::ShowBanner() {
  auto* ads = runtime().findSystem<engine::AdService>();
  if (!ads) return;
  auto* input = runtime().FindFirst<FPSInputController>();
  bool scopeShown = input && input->img && input->img->object().activeSelf();
  if (!scopeShown) ads->ShowBanner(3);
}

void GameManager::OnStart() {
  const GamePlayLevelsData* d = CurrentLevelData();
  // StartLevel runs at once unless an opening cut scene is wanted and really begins; a cut scene
  // that cannot play must not leave the level waiting.
  if (!(d && d->hasCutSceneOnStart && PlayOpeningCutScene())) StartLevel();
  if (d && d->canShowObjective)
    if (GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance()) {
      objective->ShowObjective(d->leftSidePanel);
      // Comes after StartLevel, which stops running cut scenes and would cut this one off if the
      // order were reversed.
      if (d->canHaveSecondaryCamera)
        if (CutSceneControl* cutScenes = CutSceneControl::Find(runtime())) cutScenes->PlayCutSceneForLevel(0);
    }
  VuskelAnalyticsManager::reportGeneralEvent("GP_LD");
  if (DataManager::Instance()) VuskelAnalyticsManager::reportGeneralEvent(NumberedEvent(GetCurrentSelectedLevelNo(), "_ST"));
}

bool GameManager::PlayOpeningCutScene() {
  CutSceneControl* cutScenes = CutSceneControl::Find(runtime());
  if (!cutScenes) {
    engine::Log::Error("GameManager: no cut-scene manager for the opening cut scene; starting the level");
    return false;
  }
  // The shipped manager says when a cut scene ends by itself; the level starts then.
  auto* manager = dynamic_cast<CutSceneManager*>(cutScenes);
  // Added before playback starts, so an end signalled during the call is not missed. With another
  // kind of CutSceneControl no listener is added, and the start has to come from elsewhere, such
  // as the objective's start button.
  if (manager) manager->cutSceneEnded.AddListener(this, &GameManager::StartLevelAfterCutScene);
  if (cutScenes->PlayCutSceneForLevel(0)) return true;
  // Playback failed and OnStart starts the level itself, so the listener is taken back.
  if (manager) manager->cutSceneEnded.RemoveListener(this, &GameManager::StartLevelAfterCutScene);
  engine::Log::Error("GameManager: the opening cut scene cannot play; starting the level");
  return false;
}

void GameManager::StartLevelAfterCutScene() {
  // The listener stays on after the opening, so later cut scenes that end also arrive here.
  // StartLevel stops cut scenes before it looks at gameStarted, so the test has to be made here
  // too.
  if (!gameStarted && !isCompleted) StartLevel();
}

void GameManager::StartLevel() {
  StopAllCutScenes(runtime());
  // An attempt starts once: a second start (the objective's start button after
  // the level began behind it) must not reset the kills already counted.
  if (gameStarted) return;
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->StartGame();
  // Sets the kill counters before gameStartedEvent goes out, so its listeners see this level's
  // numbers.
  StartMission();
  if (engine::GunHandler* handler = Handle()) handler->SwitchGunOnLevelStart();
  if (virtualCameraRig)
    if (auto* rigCamera = virtualCameraRig->GetComponent<engine::Camera>()) rigCamera->SetEnabled(false);
  ShowOffscreenIndicators();
  // Set before the event, so a listener that asks PlayerCanAct already finds a started level.
  gameStarted = true;
  gameStartedEvent.Invoke();
  ResetAllCutSceneText();
}

void GameManager::StartMission() {
  const GamePlayLevelsData* d = CurrentLevelData();
  if (!d) return;
  // currentRemaingEnemies counts down with each kill; totalEnemies keeps the full number for the
  // reward.
  currentRemaingEnemies = totalEnemies = d->totalEnemiesToDestroy;
  canTakeAllHeadShots = d->takeAllHeadShots;
}

void GameManager::ShowOffscreenIndicators() {
  if (!indicator) return;
  for (OffscreenIndicatorEnemies* enemy : runtime().FindAll<OffscreenIndicatorEnemies>())
    indicator->AddTarget(enemy->object(), engine::kTargetIndicator, FigureTop(enemy->object()));
  // Everyone else gets a marker of the bystanders' shape, so the player can tell whom to spare.
  for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
    if (character->civilianType != CivilianType::ENEMEY && character->m_Health > 0)
      indicator->AddTarget(character->object(), engine::kBystanderIndicator, FigureTop(character->object()));
}

void GameManager::ResetAllCutSceneText() {
  for (auto& text : allCutSceneText)
    if (text) text->SetActive(false);
}

void GameManager::OnEliminatenemies() {
  // With 3 enemies the count goes 2, 1, 0 and the third kill wins. A further kill gives -1, which
  // still passes the test below but is ignored by LevelComplete.
  currentRemaingEnemies = SaturatingSub(currentRemaingEnemies, 1);
  if (currentRemaingEnemies <= 0) LevelComplete();
}

void GameManager::OnPlayerHealthDown() { FailLevel(FailCause::Other); }

// A level ends once: a second end (an escape after a win, a kill after a
// failure) changes nothing.
void GameManager::LevelComplete() {
  if (isCompleted) return;
  HideBanner();
  // Set before the rest of the ending, so PlayerCanAct is false from here on and a failure
  // reported later in the frame has no effect.
  isCompleted = true;
  if (auto* input = runtime().FindFirst<FPSInputController>()) input->HideAim();
  if (engine::GunHandler* handler = Handle()) handler->HideGun();

  CameraFollowBullet* rig = CameraFollowBullet::Find(runtime());
  engine::Camera* bulletCamera = rig ? rig->bulletCamera() : nullptr;
  bool bulletCameraOn = bulletCamera && bulletCamera->enabled();
  // Index 5 is the sixth level, "L_6" in the event names. The player is moved to the closing pose
  // just when the bullet camera is off.
  if (!bulletCameraOn && GetCurrentSelectedLevelNo() == 5) {
    if (auto* controller = PlayerController()) {
      controller->ResetCamera();
      if (playerPositionOnLevel2) {
        engine::Transform& pose = playerPositionOnLevel2->transform();
        controller->transform().SetPositionAndRotation(pose.position(), pose.rotation());
      }
    }
  }
  // The reward, the win panel and the unlock wait for this routine, so none of them has happened
  // when LevelComplete returns.
  StartRoutine(WaitForTimeScale(), "WaitForTimeScale");
  // This text stands when no rule was disarmed. If rules ended with 4.5 and 1.25 seconds left, the
  // log shows "1.25 s".
  char spare[32] = "no fail rule ran";
  if (secondsToSpare_) std::snprintf(spare, sizeof spare, "%.2f s", *secondsToSpare_);
  engine::Log::Info("GameManager: level " + std::to_string(GetCurrentSelectedLevelNo()) + " is won; time to spare: " + spare);
  VuskelAnalyticsManager::reportGeneralEvent("LC");
  if (DataManager* data = DataManager::Instance())
    VuskelAnalyticsManager::reportGeneralEvent(NumberedEvent(data->currentLevelSelected, "_ED"));
}

engine::Routine GameManager::WaitForTimeScale() {
  // Goes on at the first frame where the scaled game clock is not exactly 1 s,
  // which in practice is the next frame.
  do co_await engine::NextFrame();
  while (runtime().time().time == 1.0);
  engine::Log::Info({"Time timescale : ", std::to_string(runtime().time().timeScale)});
  // The coins are written before the unlock is saved, so an end of the run
  // between the two writes leaves the reward paid and the level still to win
  // again, never the level unlocked and its reward lost.
  PayLevelReward();
  // The reward is stored by now, so the panel can read it through paidReward().
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->LevelComplete();
  DataManager* data = DataManager::Instance();
  if (!data) co_return;
  // With the flag set and maximunLevelNo at 9, winning index 9 or above unlocks nothing further.
  if (nextLevelUnlockFlag && data->currentLevelSelected >= maximunLevelNo) co_return;
  // Compares a count with an index: with 3 levels unlocked the newest is index 2, and winning that
  // one unlocks the fourth. Replaying index 0 or 1 leaves progress alone.
  if (std::int64_t{data->GetTotalLevelsUnlocked()} - 1 == data->currentLevelSelected) data->NextLevelUnlock();
}

const LevelReward& GameManager::PayLevelReward() {
  // The empty optional marks an unpaid attempt. The amount is fixed by the head shots counted at
  // the first call; later ones no longer change it.
  if (!paidReward_) {
    paidReward_ = LevelReward::For(totalHeadShotsTaken, totalEnemies);
    CreditCoins(runtime().preferences(), paidReward_->total);
  }
  return *paidReward_;
}

void GameManager::FailLevel(FailCause cause, const std::string& character) {
  if (isCompleted) return;
  isCompleted = true;
  // The cause and the line are stored before the fail panel opens, so they can be read from it.
  failCause_ = cause;
  failLine_ = FailCauseLine(cause, character);
  engine::Log::Info("GameManager: at " + std::to_string(runtime().time().time) + " s the level is lost: " + failLine_);
  if (auto* input = runtime().FindFirst<FPSInputController>()) input->HideAim();
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->LevelFail();
  VuskelAnalyticsManager::reportGeneralEvent("FL");
  if (DataManager* data = DataManager::Instance())
    VuskelAnalyticsManager::reportGeneralEvent(NumberedEvent(data->currentLevelSelected, "_FL"));
}

bool GameManager::PlayerCanAct() const {
  // Tested outside the cache, so the end of the level counts at once, even when this frame's
  // answer was already stored as true.
  if (!gameStarted || isCompleted) return false;
  const long long frame = static_cast<long long>(runtime().time().frameCount);
  // The first call in a frame settles the answer for that whole frame, so rules asking at
  // different moments agree. A panel opened after that call takes effect in the next frame.
  if (frame != canActFrame_) {
    canActFrame_ = frame;
    canAct_ = ComputePlayerCanAct();
  }
  return canAct_;
}

bool GameManager::ComputePlayerCanAct() const {
  if (runtime().time().timeScale <= 0.f) return false;  // the side objective panel or the pause panel stops time
  // A count rather than a flag, so when two in-play cut scenes overlap, the end of one does not
  // release the player.
  if (inPlayCutScenesShowing > 0) return false;
  if (CutSceneManager* cutScenes = CutSceneManager::Instance(); cutScenes && cutScenes->isPlaying()) return false;
  if (GamePlayObjectiveHandler* objective = GamePlayObjectiveHandler::Instance()) {
    // activeInHierarchy also takes the panel's parents into account, so a panel under a hidden
    // parent does not hold the player.
    if (objective->parent && objective->parent->activeInHierarchy()) return false;
    if (objective->leftSidePanel && objective->leftSidePanel->activeInHierarchy()) return false;
  }
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance(); ui && ui->pauseMenu && ui->pauseMenu->activeInHierarchy())
    return false;
  if (auto* ads = runtime().findSystem<engine::LocalAdService>(); ads && ads->card()) return false;
  // A separate flag remembers that the search was made, so a scene without a rig is not searched
  // again every frame. The rig must therefore exist before the first call that gets this far.
  if (!bulletRigSought_) {
    bulletRigSought_ = true;
    bulletRig_ = CameraFollowBullet::Find(runtime());
  }
  if (CameraFollowBullet* rig = bulletRig_.get())
    if (engine::Camera* bulletCamera = rig->bulletCamera(); bulletCamera && bulletCamera->enabled()) return false;
  return true;
}

// A timer that adds this up stands still while the player is held: ten frames of 0.02 s with four
// of them behind a panel add 0.12 s, not 0.2 s.
float GameManager::PlayDeltaTime() const { return PlayerCanAct() ? runtime().time().deltaTime() : 0.f; }

void GameManager::NoteSecondsToSpare(float seconds) {
  // Keeps the minimum: reports of 4.5, 1.25 and 3 leave 1.25. The first report is taken whatever
  // its size.
  if (!secondsToSpare_ || seconds < *secondsToSpare_) secondsToSpare_ = seconds;
}

engine::Vec3 GameManager::GetEularAnglesForTheCamera() const {
  const GamePlayLevelsData* d = CurrentLevelData();
  // Zero angles stand for a level without data or without a camera pose, so a caller cannot tell
  // them from a pose that is really zero.
  if (!d || !d->cameraSpawnPostion) return engine::Vec3{0.f};
  return d->cameraSpawnPostion->transform().localEulerAngles();
}
