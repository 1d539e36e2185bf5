// A gameplay scene reduced to what the level's life cycle touches: the player
// rig with its controls, GameManager over a few levels, the panels and their
// handlers, with a DataManager and the local ad service from an earlier scene.
#pragma once

#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/ads.h"
#include "platform/analytics.h"
#include "tests/support/headless_fixture.h"
#include "ui/game_play_ui_handler.h"
#include "ui/result_panels.h"
#include "weapons/fps_input_controller.h"

class GameplayTest : public HeadlessTest {
 protected:
  static constexpr int kLevels = 9;

  GameplayTest();

  // Opens the gameplay scene on `level` with `enemies` required kills per level.
  void OpenLevel(int level, int enemies = 3);
  void InstallAds(bool rewardedVideoAvailable = true);

  std::vector<std::string> AnalyticsEvents();
  int Coins() { return runtime().preferences().GetInt("coins", 0); }
  // Unlocked levels as the save file holds them.
  int SavedLevelsUnlocked();

  DataManager* data = nullptr;
  GameManager* gm = nullptr;
  GamePlayUIHandler* ui = nullptr;
  FPSInputController* input = nullptr;
  LevelCompletePanelHandler* complete = nullptr;
  LevelFailPanelHandler* fail = nullptr;
  engine::LocalAdService* ads = nullptr;
  GameStaticDataContainer staticData;
  int enemiesPerLevel = 3;

 private:
  void BuildScene(engine::Runtime& rt);
};
