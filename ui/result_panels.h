// The panels the gameplay scene shows at a level's end and on pause:
// LevelCompletePanelHandler shows the coin reward the win paid and offers to
// double it for a rewarded video; LevelFailPanelHandler offers to skip the level for
// one; PausePanelHandler shows the balance and the objective;
// RateUsPanelGamePlay asks once per installation for a rating.
#pragma once

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class LevelCompletePanelHandler : public engine::Component {
 public:
  engine::Ref<engine::Label> missions;
  engine::Ref<engine::Label> headShot;
  engine::Ref<engine::Label> boyshot;
  engine::Ref<engine::Label> total;
  engine::Ref<engine::Label> coins;
  int coinEarned = 0;
  engine::Ref<engine::SceneObject> rewardedPanel;
  engine::Ref<engine::SceneObject> rewardeNotAvailable;
  engine::Ref<engine::Label> currentCoins;
  engine::Ref<engine::Label> doubleCoins;
  engine::Ref<engine::Label> coinsText;
  // The button that asks for the video; it turns inactive once the doubled
  // reward is claimed.
  engine::Ref<engine::Button> doubleButton;
  // Plays the level's replay; shown when there is one.
  engine::Ref<engine::Button> watchReplay;

  // The doubling is offered until it has been claimed once.
  void WatchVideosToCoins();
  void GiveReward();
  // Pays the doubled reward once, then closes the sub-panel.
  void ClaimReward();
  void CloseRewardNotAvailable();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;

 private:
  bool rewardClaimed_ = false;
};

class LevelFailPanelHandler : public engine::Component {
 public:
  // One line under the title: why the level was lost (the game manager's fail line).
  engine::Ref<engine::Label> cause;
  engine::Ref<engine::SceneObject> stuck;
  engine::Ref<engine::SceneObject> failed;
  engine::Ref<engine::Button> watchReplay;

  void SkipLevelButton();
  void EnableFailedPanel();

 protected:
  void OnCreate() override;
  void OnActivate() override;
};

class PausePanelHandler : public engine::Component {
 public:
  engine::Ref<engine::Label> targetDescription;
  engine::Ref<engine::Label> objective;
  engine::Ref<engine::Label> coins;

 protected:
  void OnActivate() override;
};

class RateUsPanelGamePlay : public engine::Component {
 public:
  void RateUs();
  void Later();

 protected:
  void OnCreate() override;
  void OnActivate() override;
};
