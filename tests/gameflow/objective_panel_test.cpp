// The objective panels of the shipped gameplay scene, pressed through the UI
// pointer: the centre panel's typewriter, the side panel that holds time, and
// how either leads into a level that starts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cut_scene_control.h"
#include "core/data_manager.h"
#include "core/game_play_objective_handler.h"
#include "core/time_script_to_complete_level.h"
#include "platform/engine/render/camera.h"
#include "tests/support/shipped_gameplay.h"
#include "world/cut_scene_manager.h"
#include "world/enemy_health_manager.h"

namespace {

// Follows the two objective panels from the opening of a level to its start, and checks that the
// start happens once and keeps the count of enemies right. Tests edit the content first and then
// open the scene, since the panels take their texts and settings from it. Where a cut scene opens
// the level, a recorder replaces the scene's manager while the level is being opened, so only the
// panel's button or the object ending the cut scene can start play. GameManager's remaining
// enemies are the shared state that shows a second start, because a fresh count would undo a kill.
constexpr int kSideLevel = 0;    // one hostile, the side panel
constexpr int kCentreLevel = 1;  // two hostiles and a bystander, the centre panel
constexpr const char* kCentre = "ObjectivePanel/CentrePanel";
constexpr const char* kSide = "ObjectivePanel/SidePanel";
constexpr const char* kHud = "GamePlayHUD";

// A cut-scene manager that notes what it is asked, in place of the scene's own.
class CutSceneLog : public engine::Component, public CutSceneControl {
 public:
  // Keeps each request in order, repeats included, so {0, 0} means that cut scene 0 was asked for
  // twice.
  std::vector<int> played;
  int stops = 0;
  // Reports success although nothing plays, so no cut scene ever ends by itself and the level
  // stays unstarted until the test acts.
  bool PlayCutSceneForLevel(int cutSceneNo) override {
    played.push_back(cutSceneNo);
    return true;
  }
  void StopAllCutScenes() override { ++stops; }
};

class ObjectivePanelTest : public ShippedGameplayTest {
 protected:
  // The panels alone: no mid-level cut scene takes the player out of play.
  ObjectivePanelTest() {
    // Done in the constructor, before a test can open a level from this content.
    for (LevelContent& level : content.levels) level.cutScenes.inPlay.reset();
  }
  GameManager* gm() { return GameManager::Instance(); }
  GamePlayObjectiveHandler& objective() { return *GamePlayObjectiveHandler::Instance(); }
  bool Shown(const std::string& path) { return Ui(path).activeInHierarchy(); }
  // The shipped managers are destroyed at once, before the recorder is added, so the two never
  // stand side by side. It is passed to Open as a step of the opening, because the level has
  // already asked for its cut scene when Open returns.
  void ReplaceCutScenes() {
    for (CutSceneManager* shipped : runtime().FindAll<CutSceneManager>(true)) runtime().DestroyNow(&shipped->object());
    runtime().CreateObject("CutScenes")->AddComponent<CutSceneLog>();
  }
  // Deals the first standing hostile exactly the health it has left and passes over bystanders, so
  // one call means one kill. It fails the test when no hostile is left, so a missing target cannot
  // pass for a kill.
  void KillOneHostile() {
    for (EnemyHealthManager* character : runtime().FindAll<EnemyHealthManager>())
      if (character->civilianType == CivilianType::ENEMEY && character->m_Health > 0) {
        character->ApplyDamage(character->m_Health, false);
        return;
      }
    FAIL() << "no hostile standing";
  }
};

TEST_F(ObjectivePanelTest, TheCentrePanelTypesOneCharacterEverySixHundredthsOfASecondWithAClickEach) {
  const float frame = 1.f / 60.f;
  const struct {
    const char* what;
    std::string text;
    // Given apart from the text because its size counts bytes: the accented case has 13 bytes but
    // 12 letters.
    size_t characters;
  } cases[] = {
      {"empty", "", 0},
      {"fifty characters", std::string(50, 'x'), 50},
      {"accented", "Caf\xc3\xa9 au lait", 12},  // the two bytes of one letter arrive together
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    content.staticData.levelData[kCentreLevel].missionDescription = c.text;
    Open(kCentreLevel);
    const LevelsData& texts = content.staticData.levelData[kCentreLevel];
    ASSERT_TRUE(Shown(kCentre));
    EXPECT_EQ(objective().missionName->text, texts.missionHeading);
    EXPECT_EQ(objective().targetDetail->text, texts.targetDescription);
    EXPECT_EQ(objective().targetInGamePlay->text, " " + texts.gamePlatTargetDetail);
    // At the six hundredths of a second in the test's name, fifty characters take 3 s.
    const float typing = static_cast<float>(c.characters) * GamePlayObjectiveHandler::kSecondsPerCharacter;
    // An empty text has no halfway point; its start button only has to show after the two frames
    // stepped below.
    if (c.characters > 0) {
      StepSeconds(typing / 2.f);
      const std::string& half = objective().objectiveDeatail->text;
      EXPECT_EQ(c.text.substr(0, half.size()), half);
      EXPECT_EQ(objective().objectiveDeatail->typedInto, c.text) << "typed into its final layout";
      // Skips UTF-8 continuation bytes, whose top two bits are 10, so the two-byte letter counts
      // once.
      const auto letters = std::count_if(half.begin(), half.end(), [](char b) { return (b & 0xC0) != 0x80; });
      // For fifty characters 25 are expected and 24 to 26 pass, which leaves room for where the
      // frames fall.
      EXPECT_NEAR(static_cast<float>(letters), c.characters / 2.f, 1.5f);
      // Stops two frames short of the end, where the button must still be hidden; the two frames
      // after that must bring it up.
      StepSeconds(typing / 2.f - 2 * frame);
      EXPECT_FALSE(Shown(panel_button::kCentreStart));
    }
    StepSeconds(2 * frame);
    EXPECT_TRUE(Shown(panel_button::kCentreStart));
    EXPECT_EQ(objective().objectiveDeatail->text, c.text);
    // One click per letter and not per byte: 12 for the accented text and none for the empty one.
    EXPECT_EQ(objective().aud->playCount(), static_cast<int>(c.characters));
  }
}

TEST_F(ObjectivePanelTest, StartingFromTheCentrePanelKeepsAKillMadeWhileItTypedAndMutesTheClick) {
  Open(kCentreLevel);
  ASSERT_TRUE(gm()->gameStarted);  // the level runs behind the panel
  KillOneHostile();
  EXPECT_EQ(gm()->currentRemaingEnemies, 1);
  ASSERT_TRUE(RunUntil([&] { return Shown(panel_button::kCentreStart); }, 60 * 10));
  Press(panel_button::kCentreStart);
  EXPECT_FALSE(Shown(kCentre));
  EXPECT_TRUE(Shown(kHud));
  EXPECT_EQ(objective().aud->volume, 0.f);
  // Still 1 of the level's two hostiles: a start that counted afresh would show 2, and the next
  // kill would not complete the level.
  EXPECT_EQ(gm()->currentRemaingEnemies, 1);
  KillOneHostile();
  EXPECT_TRUE(gm()->isCompleted);
}

TEST_F(ObjectivePanelTest, TheSidePanelStopsTimeAndHidesTheHudUntilStartIsPressed) {
  const float frame = 1.f / 60.f;
  // Time stops only after a short delay, so the start press can come before or after it, and both
  // must end with time running.
  for (bool pressBeforeTimeStops : {false, true}) {
    SCOPED_TRACE(pressBeforeTimeStops ? "pressed before time stops" : "pressed once time stood");
    Open(kSideLevel);
    const LevelsData& texts = content.staticData.levelData[kSideLevel];
    ASSERT_TRUE(Shown(kSide));
    EXPECT_EQ(objective().leftMissionName->text, texts.gameplayHeading);
    EXPECT_EQ(objective().leftTargetDetail->text, texts.targetDescription);
    EXPECT_EQ(objective().leftObjectiveDeatail->text, texts.missionDescription);
    EXPECT_EQ(objective().targetInGamePlay->text, " " + texts.gamePlatTargetDetail);
    if (!pressBeforeTimeStops) {
      StepSeconds(GamePlayObjectiveHandler::kTimeStopDelay + frame);
      EXPECT_EQ(time().timeScale, 0.f);
      EXPECT_FALSE(Shown(kHud));
      // Frames go on being stepped for two seconds, yet game time must not move at all.
      const double stoodAt = time().time;
      StepSeconds(2.f);
      EXPECT_EQ(time().time, stoodAt);
      EXPECT_TRUE(Shown(kSide));
    }
    Press(panel_button::kSideStart);
    // Long enough for a time stop still pending from an early press to take effect and be caught
    // by the next check.
    StepSeconds(0.5f);
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_FALSE(Shown(kSide));
    EXPECT_TRUE(Shown(kHud));
    EXPECT_TRUE(gm()->gameStarted);
  }
}

TEST_F(ObjectivePanelTest, ALevelOpeningWithACutSceneStartsFromItsPanelAndCountsItsEnemies) {
  const struct {
    const char* what;
    int level;
    bool secondaryCamera;
    // With the secondary camera the same cut scene is requested a second time, hence two entries.
    std::vector<int> played;
    const char* start;
  } cases[] = {
      {"side panel", kSideLevel, false, {0}, panel_button::kSideStart},
      {"side panel with the cut scene behind it", kSideLevel, true, {0, 0}, panel_button::kSideStart},
      {"centre panel", kCentreLevel, false, {0}, panel_button::kCentreStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    content.levels[c.level].gameplay.hasCutSceneOnStart = true;
    content.levels[c.level].gameplay.canHaveSecondaryCamera = c.secondaryCamera;
    Open(c.level, true, [&] { ReplaceCutScenes(); });
    CutSceneLog* cutScenes = runtime().FindFirst<CutSceneLog>();
    ASSERT_TRUE(cutScenes);
    EXPECT_EQ(cutScenes->played, c.played);
    EXPECT_FALSE(gm()->gameStarted);
    ASSERT_TRUE(RunUntil([&] { return Shown(c.start); }, 60 * 10));
    Press(c.start);
    EXPECT_TRUE(gm()->gameStarted);
    EXPECT_GE(cutScenes->stops, 1);
    EXPECT_EQ(gm()->currentRemaingEnemies, content.levels[c.level].gameplay.totalEnemiesToDestroy);
    // The content outlives the pass, so the flag is put back before another case opens a level.
    content.levels[c.level].gameplay.hasCutSceneOnStart = false;
  }
}

TEST_F(ObjectivePanelTest, TheObjectAShownCutSceneEndsWithStopsItSwitchesTheCameraOnAndStartsTheLevelOnce) {
  content.levels[kCentreLevel].gameplay.hasCutSceneOnStart = true;
  // Filled in while the level opens; the runtime owns the object, and the pointer is used only
  // while that scene stays open.
  TimeScriptToCompleteLevel* end = nullptr;
  Open(kCentreLevel, true, [&] {
    ReplaceCutScenes();
    engine::SceneObject* object = runtime().CreateObject("CutSceneEnd");
    // Switched off before the component is added, so that nothing starts the level until the test
    // shows the object.
    object->SetActive(false);
    end = object->AddComponent<TimeScriptToCompleteLevel>();
    end->cam = runtime().CreateObject("LevelCamera")->AddComponent<engine::Camera>();
    // Turned off first, so that finding it enabled later proves the component switched it on.
    end->cam->SetEnabled(false);
  });
  ASSERT_FALSE(gm()->gameStarted);
  end->object().SetActive(true);
  EXPECT_TRUE(gm()->gameStarted);
  EXPECT_TRUE(end->cam->enabled());
  EXPECT_GE(runtime().FindFirst<CutSceneLog>()->stops, 1);
  EXPECT_EQ(gm()->currentRemaingEnemies, 2);
  // The kill makes a second start visible: it would set the count back to 2, where 1 is expected.
  KillOneHostile();
  end->object().SetActive(false);
  end->object().SetActive(true);  // shown again: the level runs on as it was
  EXPECT_EQ(gm()->currentRemaingEnemies, 1);
}

TEST_F(ObjectivePanelTest, WithoutADataManagerThePanelsKeepTheirSceneTextsAndStillLeadOn) {
  for (bool side : {true, false}) {
    SCOPED_TRACE(side ? "side panel" : "centre panel");
    // Both panels are tried on level 0 by switching this setting before each opening.
    content.levels[0].gameplay.leftSidePanel = side;
    Open(0, /*withManagers=*/false);
    ASSERT_FALSE(DataManager::Instance());
    ASSERT_TRUE(Shown(side ? kSide : kCentre));
    // Without a DataManager not even the leading space is written that otherwise stands before the
    // target text.
    EXPECT_EQ(objective().targetInGamePlay->text, "");
    if (side) {
      StepSeconds(0.1f);
      EXPECT_EQ(time().timeScale, 0.f);
      EXPECT_EQ(objective().leftMissionName->text, "MISSION");
    } else {
      EXPECT_EQ(objective().missionName->text, "MISSION");
      EXPECT_EQ(objective().objectiveDeatail->text, "");
    }
    Press(side ? panel_button::kSideStart : panel_button::kCentreStart);
    EXPECT_FALSE(Shown(side ? kSide : kCentre));
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_TRUE(gm()->gameStarted);
  }
}

}  // namespace
