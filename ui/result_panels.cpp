/*
 * Fills the win, fail, pause and rating panels as they are activated and carries out their
 * buttons. On the win panel, OnActivate keeps the level's reward in coinEarned, GiveReward shows
 * it beside its double, and ClaimReward credits coins and sets rewardClaimed_, which shuts the
 * doubling steps. Coin balances are read from the preferences at the moment they are shown.
 */
#include "ui/result_panels.h"

#include <string>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_manager.h"
#include "core/level_replay.h"
#include "core/level_reward.h"
#include "core/saturating_int.h"
#include "core/sniper_constants.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/input/input.h"
#include "platform/link_opener.h"
#include "ui/game_play_ui_handler.h"

namespace {

// The availability question and the showing must name the same placement, so both use this
// constant.
constexpr int kRewardedPlacement = 5;

// Sets the button's state both ways, so a panel opened again without a replay hides a button it
// showed before.
void ShowIfReplayAvailable(const engine::Ref<engine::Button>& button) {
  const LevelReplay* replay = LevelReplay::Current();
  if (button) button->object().SetActive(replay && replay->available());
}

void SetText(const engine::Ref<engine::Label>& label, int value) {
  if (label) label->text = std::to_string(value);
}

// May return null when the runtime has no ad service. RewardedVideoAvailable tests for that, so
// the result is dereferenced directly only after that check has returned true.
engine::AdService* Ads(engine::Runtime& runtime) { return runtime.findSystem<engine::AdService>(); }

bool RewardedVideoAvailable(engine::Runtime& runtime) {
  engine::AdService* ads = Ads(runtime);
  return ads && ads->IsRewardedVideoAvailable(kRewardedPlacement);
}

}  // namespace

void LevelCompletePanelHandler::OnCreate() {
  RegisterOperation("WatchVideosToCoins", &LevelCompletePanelHandler::WatchVideosToCoins);
  RegisterOperation("GiveReward", &LevelCompletePanelHandler::GiveReward);
  RegisterOperation("ClaimReward", &LevelCompletePanelHandler::ClaimReward);
  RegisterOperation("CloseRewardNotAvailable", &LevelCompletePanelHandler::CloseRewardNotAvailable);
}

// The reward was paid when the level was won (before its unlock was saved);
// the panel shows it and the balance that already holds it. Without a
// GameManager no level ran, and nothing is shown as earned.
void LevelCompletePanelHandler::OnActivate() {
  ShowIfReplayAvailable(watchReplay);
  if (missions) missions->text = std::to_string(LevelReward::kMission);
  GameManager* gm = GameManager::Instance();
  const LevelReward reward = gm ? gm->PayLevelReward() : LevelReward{};
  SetText(headShot, reward.headShotCoins);
  SetText(boyshot, reward.bodyShotCoins);
  // Kept as the base for the doubled figures shown later.
  coinEarned = reward.total;
  SetText(total, coinEarned);
  SetText(coins, CoinBalance(runtime().preferences()));
  // A reward of 300 shows 600 here. The saturating product is used because a plain int product
  // could overflow, which is undefined in C++.
  SetText(coinsText, SaturatingMul(coinEarned, 2));
}

void LevelCompletePanelHandler::OnFrame() {
  if (runtime().system<engine::Input>().GetKeyDown(engine::Key::Space)) GiveReward();
}

void LevelCompletePanelHandler::WatchVideosToCoins() {
  if (rewardClaimed_) return;
  if (RewardedVideoAvailable(runtime())) {
    Ads(runtime())->ShowRewardedVideo(kRewardedPlacement, [](bool) {});
    GiveReward();
  } else if (rewardeNotAvailable) {
    rewardeNotAvailable->SetActive(true);
  }
}

// Pays nothing: it opens the sub-panel and writes the two amounts, so calling it again before the
// claim only writes the same figures.
void LevelCompletePanelHandler::GiveReward() {
  if (rewardClaimed_) return;
  if (rewardedPanel) rewardedPanel->SetActive(true);
  SetText(currentCoins, coinEarned);
  SetText(doubleCoins, SaturatingMul(coinEarned, 2));
}

void LevelCompletePanelHandler::ClaimReward() {
  if (rewardClaimed_) return;
  // Set before the credit, so a repeated press stops at the guard. No method of this class resets
  // it, so one panel object pays one claim.
  rewardClaimed_ = true;
  // coinEarned now takes CreditCoins' result and stops being the level's base reward; the guard in
  // GiveReward keeps the doubled labels from being worked out from it afterwards.
  coinEarned = CreditCoins(runtime().preferences(), SaturatingMul(coinEarned, 2));
  SetText(coins, CoinBalance(runtime().preferences()));  // the panel's balance holds the claim too
  if (rewardedPanel) rewardedPanel->SetActive(false);
  if (doubleButton) doubleButton->interactable = false;
}

void LevelCompletePanelHandler::CloseRewardNotAvailable() {
  if (rewardeNotAvailable) rewardeNotAvailable->SetActive(false);
}

void LevelFailPanelHandler::OnCreate() {
  RegisterOperation("SkipLevelButton", &LevelFailPanelHandler::SkipLevelButton);
  RegisterOperation("EnableFailedPanel", &LevelFailPanelHandler::EnableFailedPanel);
}

// Availability is asked twice: the offer shows only when it still holds at the
// second asking, else the plain failed panel; with none at first, nothing changes.
// The offer and the plain panel share the place, so the offer hides the other.
void LevelFailPanelHandler::OnActivate() {
  ShowIfReplayAvailable(watchReplay);
  if (!RewardedVideoAvailable(runtime())) return;
  if (RewardedVideoAvailable(runtime())) {
    if (stuck) stuck->SetActive(true);
    if (failed) failed->SetActive(false);
  } else if (failed) {
    failed->SetActive(true);
  }
}

void LevelFailPanelHandler::SkipLevelButton() {
  if (RewardedVideoAvailable(runtime())) {
    Ads(runtime())->ShowRewardedVideo(kRewardedPlacement, [](bool) {});
    // The unlock is made before NextLevel is called below, so the move onward starts with it in
    // place.
    if (DataManager* data = DataManager::Instance()) data->NextLevelUnlock();
  }
  if (GamePlayUIHandler* ui = GamePlayUIHandler::Instance()) ui->NextLevel();
}

// Reverses the swap made in OnActivate; both objects must change together because they share one
// place.
void LevelFailPanelHandler::EnableFailedPanel() {
  if (stuck) stuck->SetActive(false);
  if (failed) failed->SetActive(true);
}

void PausePanelHandler::OnActivate() {
  // Comes before the early returns, so the balance shows even when there is no level data.
  SetText(coins, CoinBalance(runtime().preferences()));
  DataManager* data = DataManager::Instance();
  if (!data || !data->allStaticData) return;
  const auto& levels = data->allStaticData->levelData;
  int level = data->currentLevelSelected;
  // With ten levels, indexes 0 to 9 pass; for any other the labels keep their texts.
  if (level < 0 || level >= static_cast<int>(levels.size())) return;
  if (objective) objective->text = levels[level].missionDescription;
  if (targetDescription) targetDescription->text = levels[level].targetDescription;
}

void RateUsPanelGamePlay::OnCreate() {
  RegisterOperation("RateUs", &RateUsPanelGamePlay::RateUs);
  RegisterOperation("Later", &RateUsPanelGamePlay::Later);
}

// Stored as soon as the panel appears, not on a button press, so either answer, or none, leaves
// the flag at 1.
void RateUsPanelGamePlay::OnActivate() { runtime().preferences().SetInt(SniperConstants::rateUS, 1); }

void RateUsPanelGamePlay::RateUs() {
  const DeploymentSettings& settings = DeploymentSettings::Current();
  if (!engine::LinkOpener(settings.linkOpener).Open(settings.storePage))
    engine::Log::Warning("RateUs: could not open the store page");
  // The panel closes whether or not the page opened; a failure is only logged.
  object().SetActive(false);
}

void RateUsPanelGamePlay::Later() { object().SetActive(false); }
