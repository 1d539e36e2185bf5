// The shipped "GamePlay" scene as the game runs it: the game's content, its
// persistent managers and the local ad service, whose rewarded video is on
// offer or not as the deployment setting says. Each panel state is reached
// from a first launch as a player reaches it: the level is won or lost through
// its characters' health, and every button is pressed through the UI pointer
// where it is drawn, landing on whatever covers that place.
#pragma once

#include <functional>
#include <string>

#include "core/game_content.h"
#include "core/game_manager.h"
#include "platform/ads.h"
#include "tests/support/headless_fixture.h"
#include "world/civilian_type.h"

// Level 0 (one hostile, killed by a head shot) is won; level 1 is lost by
// killing its bystander.
enum class PanelState { Complete, Claim, NoVideo, FailWithVideo, FailWithoutVideo, Pause };

// The panels' buttons, by their path below the gameplay canvas.
namespace panel_button {
inline constexpr const char* kDouble = "LevelCompletePanel/Double";
inline constexpr const char* kMenu = "LevelCompletePanel/Menu";
inline constexpr const char* kReplay = "LevelCompletePanel/Restart";
inline constexpr const char* kNext = "LevelCompletePanel/Next";
inline constexpr const char* kClaim = "LevelCompletePanel/RewardedPanel/Claim";
inline constexpr const char* kNoVideoOk = "LevelCompletePanel/RewardNotAvailable/Close";
inline constexpr const char* kSkip = "LevelFailPanel/Stuck/Skip";
inline constexpr const char* kNoThanks = "LevelFailPanel/Stuck/NoThanks";
inline constexpr const char* kRetry = "LevelFailPanel/Failed/Restart";
inline constexpr const char* kFailMenu = "LevelFailPanel/Failed/Menu";
inline constexpr const char* kPause = "GamePlayHUD/Pause";
inline constexpr const char* kResume = "PausePanel/Resume";
inline constexpr const char* kPauseMenu = "PausePanel/Menu";
inline constexpr const char* kSideStart = "ObjectivePanel/SidePanel/Start";
inline constexpr const char* kCentreStart = "ObjectivePanel/CentrePanel/Box/Start";
}  // namespace panel_button

class ShippedGameplayTest : public HeadlessTest {
 protected:
  ShippedGameplayTest();

  // Starts a first launch (an empty data folder) and brings the level to `state`;
  // the level's objective panel is pressed through on the way.
  void Reach(PanelState state);

  // Opens the gameplay scene on `level` from a first launch and steps until the
  // level has started or, when it opens with a cut scene, its first frame has
  // run; the objective panel is left as it shows. Without managers no
  // DataManager exists (the scene plays GameManager.levelNoToStartForTesting).
  // `addToScene` runs after the scene is built, before its first frame.
  void Open(int level, bool withManagers = true, const std::function<void()>& addToScene = {},
            bool rewardedVideoAvailable = true);

  // Opens the level from a first launch, waits for it to start and presses
  // through its objective panel.
  void Launch(int level, bool rewardedVideoAvailable);
  // Waits for the objective panel's start button and presses it.
  void PassObjectivePanel();

  // The UI object at `path` below the gameplay canvas, as "LevelCompletePanel/Next".
  engine::SceneObject& Ui(const std::string& path);
  // Presses and releases the pointer at the centre of the visible button at `path`.
  void Press(const std::string& path);

  // What the player sees: "main menu" or "level selection" after leaving the
  // level, "level replayed" once it has been loaded again, else the visible
  // gameplay panels joined by " + " ("complete + claim").
  std::string Showing();

  int Coins();
  // Unlocked levels as the save file holds them.
  int SavedLevelsUnlocked();
  engine::LocalAdService& ads();

  GameContent content;

 private:
  void KillFirst(CivilianType kind, bool headShot);
  // Steps until the full-screen ad card has closed by itself.
  void WaitForAdCard();

  engine::Ref<GameManager> launched_;
};
