/*
 * Opens the shipped GamePlay scene over an emptied data folder and drives it to a chosen panel
 * state by damaging characters and pressing buttons through the UI pointer. Open builds the scene;
 * Launch adds the wait for the level's start and the press through the objective panel; Reach
 * continues from there with kills, ad waits and further presses. Open has to come first, since it
 * replaces the runtime the other helpers query and records the GameManager by which Showing tells
 * the launched level from a reloaded one.
 */
#include "tests/support/shipped_gameplay.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "core/data_manager.h"
#include "core/game_save_data.h"
#include "core/level_reward.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/ui/ui.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "world/enemy_health_manager.h"

namespace {

constexpr int kWonLevel = 0;
constexpr int kLostLevel = 1;

// The gameplay panels, bottom to top, with the names Showing gives them.
const std::pair<const char*, const char*> kPanels[] = {
    {"ObjectivePanel/CentrePanel", "objective"},
    {"ObjectivePanel/SidePanel", "side objective"},
    {"GamePlayHUD", "hud"},
    {"PausePanel", "pause"},
    {"LevelCompletePanel", "complete"},
    {"LevelCompletePanel/RewardedPanel", "claim"},
    {"LevelCompletePanel/RewardNotAvailable", "no video"},
    {"LevelFailPanel", "fail"},
    {"LevelFailPanel/Stuck", "skip offer"},
    {"LevelFailPanel/Failed", "failed"},
    {"RateUsPanel", "rate"},
};

}  // namespace

ShippedGameplayTest::ShippedGameplayTest() : content(LoadGameContent(DefaultContentFolder())) {}

void ShippedGameplayTest::Open(int level, bool withManagers, const std::function<void()>& addToScene,
                               bool rewardedVideoAvailable) {
  // The entries go but the folder itself stays, because Relaunch starts the next runtime over the
  // same path.
  for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) std::filesystem::remove_all(entry);
  Relaunch();
  DeploymentSettings settings;
  settings.ads = AdsMode::Local;  // the panels' tests see the placeholder cards
  settings.rewardedVideoAvailable = rewardedVideoAvailable;
  scenes::RegisterGameScenes(runtime(), content);
  if (withManagers) {
    // The managers come first because DataManager::Instance() is dereferenced right after them,
    // and the level is selected before LoadScene so that the scene loads with the choice already
    // made.
    scenes::BuildPersistentManagers(runtime(), content, settings);
    DataManager::Instance()->currentLevelSelected = level;
  }
  runtime().scenes().LoadScene(scenes::kGamePlayScene);
  // An empty function tests false and is skipped; calling it would throw std::bad_function_call.
  // Launch passes an empty one.
  if (addToScene) addToScene();
  StepFrames(1);
  launched_ = GameManager::Instance();
}

void ShippedGameplayTest::Launch(int level, bool rewardedVideoAvailable) {
  Open(level, true, {}, rewardedVideoAvailable);
  // A level may open with a cut scene of a few seconds before it starts.
  ASSERT_TRUE(RunUntil([] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }, 60 * 30));
  PassObjectivePanel();
}

void ShippedGameplayTest::PassObjectivePanel() {
  auto shown = [&](const char* path) { return Ui(path).activeInHierarchy(); };
  ASSERT_TRUE(RunUntil([&] { return shown(panel_button::kSideStart) || shown(panel_button::kCentreStart); }, 60 * 10));
  // If both start buttons show, the side panel's is pressed.
  Press(shown(panel_button::kSideStart) ? panel_button::kSideStart : panel_button::kCentreStart);
}

// Characters without health left are skipped, so repeated calls, as in Reach, go on to the next
// living one of that kind.
void ShippedGameplayTest::KillFirst(CivilianType kind, bool headShot) {
  for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
    if (character->civilianType == kind && character->m_Health > 0) {
      // The damage equals the health left: a character at 40 is dealt 40 in one call.
      character->ApplyDamage(character->m_Health, headShot);
      return;
    }
  FAIL() << "no living character of kind " << static_cast<int>(kind);
}

void ShippedGameplayTest::WaitForAdCard() {
  ASSERT_TRUE(RunUntil([&] { return !ads().card(); }, 60 * 10));
}

void ShippedGameplayTest::Reach(PanelState state) {
  // The video is on offer in every state but the two named for its absence.
  const bool video = state != PanelState::NoVideo && state != PanelState::FailWithoutVideo;
  switch (state) {
    case PanelState::Complete:
    case PanelState::Claim:
    case PanelState::NoVideo:
      Launch(kWonLevel, video);
      while (!GameManager::Instance()->isCompleted) KillFirst(CivilianType::ENEMEY, true);
      // The level can count as completed before its panel is up, so the panel gets up to 200
      // frames to appear.
      ASSERT_TRUE(RunUntil([&] { return Ui("LevelCompletePanel").activeSelf(); }, 200));
      // The card has to be gone before the next press, which lands on whatever covers the button.
      WaitForAdCard();
      if (state == PanelState::Complete) return;
      Press(panel_button::kDouble);
      // Claim lies behind the video's card, so that card is waited out; NoVideo ends right after
      // the press.
      if (state == PanelState::Claim) WaitForAdCard();
      return;
    case PanelState::FailWithVideo:
    case PanelState::FailWithoutVideo:
      Launch(kLostLevel, video);
      KillFirst(CivilianType::LOCAL, false);
      WaitForAdCard();
      return;
    case PanelState::Pause:
      Launch(kWonLevel, video);
      Press(panel_button::kPause);
      return;
  }
}

engine::SceneObject& ShippedGameplayTest::Ui(const std::string& path) {
  engine::SceneObject* canvas = runtime().FindObject("GamePlayCanvas");
  engine::Transform* found = canvas ? canvas->transform().Find(path) : nullptr;
  // A fatal assertion needs a function that returns void, so a missing path is recorded as a
  // failure here and the canvas itself stands in for the object.
  EXPECT_TRUE(found) << "no UI object " << path;
  return found ? found->object() : *canvas;
}

void ShippedGameplayTest::Press(const std::string& path) {
  engine::SceneObject& button = Ui(path);
  ASSERT_TRUE(button.activeInHierarchy()) << path << " is not shown";
  // worldRect is in canvas units and the pointer takes pixels: on a 1280x720 screen, a centre at
  // (960, 540) is pressed at (640, 360).
  const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(button).worldRect().center());
  auto& pointer = runtime().system<engine::UiSystem>();
  pointer.PointerDown(pixel);
  pointer.PointerUp(pixel);
  StepFrames(1);
}

std::string ShippedGameplayTest::Showing() {
  // The scene is checked first, so in the main menu neither launched_ nor the gameplay canvas is
  // consulted.
  if (runtime().scenes().activeSceneName() == scenes::kMainMenuScene) {
    engine::SceneObject* levelSelection = runtime().FindObject("LevelSelection");
    return levelSelection && levelSelection->activeInHierarchy() ? "level selection" : "main menu";
  }
  if (!launched_) return "level replayed";
  std::string shown;
  // The order of kPanels sets the order of the names, and a nested panel is listed after its
  // parent: an open Stuck offer alone reads "fail + skip offer".
  for (const auto& [path, name] : kPanels)
    if (Ui(path).activeInHierarchy()) shown += (shown.empty() ? "" : " + ") + std::string(name);
  return shown;
}

int ShippedGameplayTest::Coins() { return CoinBalance(runtime().preferences()); }

// Call this once a save file exists, since the read result is dereferenced directly; contents that
// do not decode give -1.
int ShippedGameplayTest::SavedLevelsUnlocked() {
  auto saved = DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), nullptr);
  return saved ? saved->totalLevelsUnlocked : -1;
}

// Needs an Open with managers, as the ad service comes with them.
engine::LocalAdService& ShippedGameplayTest::ads() { return *runtime().findSystem<engine::LocalAdService>(); }
