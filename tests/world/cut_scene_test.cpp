/*
 * These tests drive two cut-scene components through headless frames: one plays the timelines
 * found in a level's content folder, the other hides the player for part of play. Each fixture
 * writes or parses a small JSON timeline, wires its objects while they are inactive, then
 * activates them, so the components start with their references set. Time is stepped by hand, and
 * the checks read the camera, the active objects, the log and the shared time scale. The property
 * checked most is that the time scale is exactly one once a cut scene is over, however it ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "platform/engine/render/resources.h"
#include "platform/first_person.h"
#include "tests/support/headless_fixture.h"
#include "world/cut_scene_manager.h"
#include "world/level2_cut_scene.h"

namespace {

// A timeline of `seconds` whose time-dilation clip covers all of it at `timeScale`.
std::string DilatedTimeline(const std::string& name, double seconds, float timeScale) {
  return "{\"name\": \"" + name + "\", \"duration\": " + std::to_string(seconds) +
         ", \"tracks\": [{\"kind\": \"timeDilation\", \"clips\": [{\"start\": 0, \"end\": " + std::to_string(seconds) +
         ", \"timeScale\": " + std::to_string(timeScale) + "}]}]}";
}

}  // namespace

// A cut-scene manager over a content folder of its own, on level 3.
class CutSceneManagerTest : public HeadlessTest {
 protected:
  CutSceneManagerTest() : content_(dataFolder() / "content") {}

  // Goes before Open, because Open activates the manager that reads the folder. Opening the stream
  // truncates, so a second write under the same name replaces the text.
  void WriteTimeline(int level, const std::string& file, const std::string& text) {
    const auto folder = content_ / "resources" / "Timeline" / std::to_string(level);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / file) << text;
  }

  // The content folder and the selected level are set before the manager exists. Its object stays
  // inactive until the camera and the listener are attached, so nothing it does on activation can
  // miss them.
  void Open(int level = 3) {
    engine::Resources::Of(runtime()).SetContentFolder(content_);
    runtime().CreateObject("DataManager")->AddComponent<DataManager>()->currentLevelSelected = level;
    engine::SceneObject* object = runtime().CreateObject("CutSceneManager");
    object->SetActive(false);
    camera = object->AddComponent<engine::Camera>();
    camera->SetEnabled(false);
    object->AddComponent<engine::TimelinePlayer>();
    manager = object->AddComponent<CutSceneManager>();
    manager->cam = camera;
    manager->cutSceneEnded.AddListener([this] { ++ended; });
    object->SetActive(true);
  }

  std::filesystem::path content_;
  CutSceneManager* manager = nullptr;
  engine::Camera* camera = nullptr;
  int ended = 0;
};

// The files are written in reverse order, so the expected order cannot come from creation. The
// level 2 file would make a third asset if the level number were ignored.
TEST_F(CutSceneManagerTest, LoadsTheCurrentLevelsFolderInFileNameOrder) {
  WriteTimeline(3, "01_second.json", DilatedTimeline("second", 1, 1));
  WriteTimeline(3, "00_first.json", DilatedTimeline("first", 1, 1));
  WriteTimeline(2, "00_other_level.json", DilatedTimeline("other", 1, 1));
  Open(3);
  ASSERT_EQ(manager->playableAssets.size(), 2u);
  EXPECT_EQ(manager->playableAssets[0]->name, "first");
  EXPECT_EQ(manager->playableAssets[1]->name, "second");
}

TEST_F(CutSceneManagerTest, StoppingWhenNothingPlaysOnlySwitchesTheCameraOff) {
  WriteTimeline(3, "00_a.json", DilatedTimeline("a", 1, 0.5f));
  Open();
  camera->SetEnabled(true);
  // 0.25 differs from both 1 and the clip's 0.5, so a stop that reset the scale, or one that
  // applied the clip, would show. An idle stop must also leave cutSceneEnded silent.
  time().timeScale = 0.25f;
  manager->StopAllCutScenes();
  EXPECT_FALSE(camera->enabled());
  EXPECT_FALSE(manager->isPlaying());
  EXPECT_EQ(time().timeScale, 0.25f);
  EXPECT_EQ(ended, 0);
}

// Numbers count from zero: with one asset only 0 is valid, and 1 is the first number out of range.
// The refusal must come before the camera is switched on.
TEST_F(CutSceneManagerTest, ANumberWithoutAnAssetIsRefusedAndLogged) {
  WriteTimeline(3, "00_a.json", DilatedTimeline("a", 1, 1));
  Open();
  EXPECT_FALSE(manager->PlayCutSceneForLevel(1));
  EXPECT_TRUE(LogContains("Here In the play"));
  EXPECT_TRUE(LogContains("no cut scene 1 in Timeline/3/"));
  EXPECT_FALSE(camera->enabled());
  EXPECT_FALSE(manager->isPlaying());
}

// In four of the five cases the scale before the start is not 1, so restoring the old value would
// fail: a start at 0.15 must still end at 1, not 0.15. The final comparison is exact, because a
// scale that is merely close to 1 would leave the game clock slightly off for good.
TEST_F(CutSceneManagerTest, TimeDilationLeavesTheTimeScaleAtExactlyOne) {
  const struct {
    const char* what;
    float before;  // the time scale when the cut scene starts
    float clip;    // the clip's time scale
    bool stopped;  // stopped half-way, else played to its end
  } cases[] = {
      {"slowed, played out", 1.f, 0.3f, false},
      {"frozen, played out", 0.15f, 0.f, false},
      {"sped up, played out", 0.f, 2.5f, false},
      {"slowed, stopped", 3.f, 0.3f, true},
      {"frozen, stopped", 0.f, 0.f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new runtime, but the fixture's own counter lives on, so it is cleared by
    // hand below.
    Relaunch();
    WriteTimeline(3, "00_a.json", DilatedTimeline("a", 2, c.clip));
    ended = 0;
    Open();
    time().timeScale = c.before;
    ASSERT_TRUE(manager->PlayCutSceneForLevel(0));
    EXPECT_TRUE(camera->enabled());
    // Thirty frames are half a second, well inside the two-second clip, so the clip's scale must
    // be in force here.
    StepFrames(30);
    EXPECT_FLOAT_EQ(time().timeScale, c.clip);
    if (c.stopped) manager->StopAllCutScenes();
    // The cut scene runs on real time, so even a frozen game clock lets it end.
    ASSERT_TRUE(RunUntil([&] { return !manager->isPlaying(); }, 200));
    EXPECT_EQ(time().timeScale, 1.f);
    EXPECT_FALSE(camera->enabled());
    // cutSceneEnded reports only a timeline that ran out by itself; StopAllCutScenes ends it
    // without the event.
    EXPECT_EQ(ended, c.stopped ? 0 : 1);
  }
}

TEST_F(CutSceneManagerTest, AnOpeningCutSceneThatCannotPlayIsLoggedAndTheLevelStarts) {
  Open(0);  // no timeline folder for level 0
  engine::SceneObject* object = runtime().CreateObject("GameManager");
  object->SetActive(false);
  auto* gm = object->AddComponent<GameManager>();
  // One entry is enough, because the selected level 0 is the index used. The flag is set while the
  // object is inactive, so the manager already sees an opening cut scene when it starts.
  gm->gamePlayLevelData.resize(1);
  gm->gamePlayLevelData[0].hasCutSceneOnStart = true;
  object->SetActive(true);
  StepFrames(2);
  EXPECT_TRUE(LogContains("the opening cut scene cannot play; starting the level"));
  EXPECT_TRUE(gm->gameStarted);
}

// An in-play cut scene over a bare player: the gun handler and the controller
// that hide and show the gun, the play objects and the cut-scene objects.
class Level2CutSceneTest : public HeadlessTest {
 protected:
  // Builds the player, the play and cut-scene roots and the camera first, then the holder, which
  // is activated last with all its references set. Both times are in seconds: delay is when the
  // cut scene starts and timeOfcutscene when it ends.
  void Arm(int delay, float timeOfcutscene, const std::string& timeline) {
    engine::SceneObject* player = runtime().CreateObject("Player");
    controller = player->AddComponent<engine::FirstPersonController>();
    player->AddComponent<engine::GunHandler>();
    gamePlay = runtime().CreateObject("GamePlay");
    cutSceneRoot = runtime().CreateObject("CutSceneObjects");
    cutSceneRoot->SetActive(false);
    camera = runtime().CreateObject("CutSceneCamera")->AddComponent<engine::Camera>();
    camera->SetEnabled(false);

    engine::SceneObject* holder = runtime().CreateObject("InPlayCutScene");
    holder->SetActive(false);
    director = holder->AddComponent<engine::TimelinePlayer>();
    std::string error;
    director->SetAsset(engine::TimelineAsset::FromJson(engine::Json::parse(timeline), "test", error));
    // A timeline that does not parse stops the set-up here, before the cut scene is attached.
    ASSERT_EQ(error, "");
    cutScene = holder->AddComponent<Level2CutScene>();
    cutScene->delay = delay;
    cutScene->timeOfcutscene = timeOfcutscene;
    cutScene->cam = camera;
    cutScene->inputController = player;
    cutScene->directior = director;
    cutScene->gamePlay = gamePlay;
    cutScene->cutScene = cutSceneRoot;
    holder->SetActive(true);
  }

  // True only when all three signs agree. False therefore means that at least one has changed
  // back, which is why the first test below also checks each sign separately at the end.
  bool PlayerHidden() const { return !gamePlay->activeSelf() && !controller->gunVisible() && camera->enabled(); }

  engine::FirstPersonController* controller = nullptr;
  engine::SceneObject* gamePlay = nullptr;
  engine::SceneObject* cutSceneRoot = nullptr;
  engine::Camera* camera = nullptr;
  engine::TimelinePlayer* director = nullptr;
  Level2CutScene* cutScene = nullptr;
};

// Both times count from activation. With delay 2 and end 10, the stops fall at 1.9, 2.1, 9.9 and
// 10.1 s; an end counted from the delay would come at 12 s and fail the last stop. The timeline
// itself is over at about 6 s, yet the player stays hidden until 10.
TEST_F(Level2CutSceneTest, HidesThePlayerFromTheDelayToTheEnd) {
  Arm(2, 10.f, DilatedTimeline("watch", 4, 1.f));
  StepSeconds(1.9f);
  EXPECT_FALSE(PlayerHidden());
  EXPECT_FALSE(cutSceneRoot->activeSelf());
  StepSeconds(0.2f);
  EXPECT_TRUE(PlayerHidden());
  EXPECT_TRUE(cutSceneRoot->activeSelf());
  EXPECT_EQ(director->state(), engine::PlayState::Playing);
  StepSeconds(7.8f);
  EXPECT_TRUE(PlayerHidden());
  StepSeconds(0.2f);
  EXPECT_FALSE(PlayerHidden());
  EXPECT_TRUE(gamePlay->activeSelf());
  EXPECT_TRUE(controller->gunVisible());
  EXPECT_FALSE(camera->enabled());
  EXPECT_TRUE(cutSceneRoot->activeSelf());  // the cut-scene objects stay
}

// The cases cover an end time at or before the start, and a game clock held at zero by the
// timeline. In the last one the end is due at 2 s of game time, but the clock stops at about 1 s,
// so an end that needed the clock to run during the clip would be held up.
TEST_F(Level2CutSceneTest, EveryCutSceneEndsAndLeavesTheTimeScaleAtOne) {
  const struct {
    const char* what;
    int delay;
    float timeOfcutscene;
    float clip;       // the timeline's time scale throughout
    double duration;  // of the timeline
  } cases[] = {
      {"ends as it starts", 3, 3.f, 1.f, 2},
      {"ends before it starts", 3, 1.f, 1.f, 2},
      {"time frozen by its timeline", 1, 4.f, 0.f, 2},
      {"time frozen by a timeline longer than the cut scene", 1, 2.f, 0.f, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Relaunch();
    // Before the delay no cut scene runs and the play objects are active, so the wait below also
    // needs the clock to pass the delay; without that it would succeed at once.
    Arm(c.delay, c.timeOfcutscene, DilatedTimeline("scene", c.duration, c.clip));
    // Past the delay the cut scene has started; play must come back.
    ASSERT_TRUE(RunUntil([&] { return !cutScene->inCutScene() && gamePlay->activeSelf() && time().time > c.delay; },
                         60 * 20));
    EXPECT_FALSE(PlayerHidden());
    EXPECT_EQ(director->state(), engine::PlayState::Stopped);
    EXPECT_EQ(time().timeScale, 1.f);
  }
}

// The clip freezes the clock from 1 s on, while StepSeconds goes on counting real time, so 1.5 s
// lands inside the cut scene. No frame is stepped after the deactivation: the controls and the
// time scale must be back when SetActive returns.
TEST_F(Level2CutSceneTest, DeactivatedDuringTheCutSceneItGivesControlBack) {
  Arm(1, 10.f, DilatedTimeline("watch", 4, 0.f));
  StepSeconds(1.5f);
  ASSERT_TRUE(PlayerHidden());
  cutScene->object().SetActive(false);
  EXPECT_FALSE(PlayerHidden());
  EXPECT_TRUE(gamePlay->activeSelf());
  EXPECT_EQ(time().timeScale, 1.f);
}
