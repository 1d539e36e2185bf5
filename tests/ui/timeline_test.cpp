/*
 * Plays small timelines written as inline JSON and checks what they do to scene objects while
 * clips run, between clips and after the end. Asset parses the text, the shared player plays it on
 * the fixture's runtime, and RunTo steps frames to the moment to check. Several checks follow Play
 * directly, with no frame between, because Play already applies the state at time zero. The play
 * head can pass the requested time by part of a frame, so blended values are computed from
 * player->time() or compared with a tolerance. The last test needs no playback: it covers parsing
 * and loading.
 */
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/timeline/timeline.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/virtual_camera.h"
#include "tests/support/headless_fixture.h"

using engine::PlayState;
using engine::TimelineAsset;
using engine::TimelinePlayer;
using engine::Vec3;

namespace {
// Stand-ins for the light and navigation-agent components, which reach the
// timeline through the same two interfaces.
struct TestLight : engine::Component, engine::LightTarget {
  // The light test blends from these values: intensity 1, bounce intensity 1 and range 10.
  engine::LightState state{{1, 1, 1, 1}, 1.f, 1.f, 10.f};
  engine::LightState lightState() const override { return state; }
  void SetLightState(const engine::LightState& s) override { state = s; }
};
struct TestAgent : engine::Component, engine::DestinationTarget {
  bool onMesh = true;
  // Keeps the calls in order, so a destination sent twice, or in the wrong order, fails the
  // comparison.
  std::vector<Vec3> sent;
  bool isOnNavigationMesh() const override { return onMesh; }
  void SetDestination(const Vec3& d) override { sent.push_back(d); }
};
// Offers "Wave" just as Actor does, so a test can tell whether a marker that names its component
// reaches the right one.
struct Other : engine::Component {
  int waves = 0;
  Other() { RegisterOperation("Wave", [this] { ++waves; }); }
};
struct Actor : engine::Component {
  int begins = 0, waves = 0;
  Actor() {
    RegisterOperation("Begin", [this] { ++begins; });
    RegisterOperation("Wave", [this] { ++waves; });
  }
};

class TimelineTest : public HeadlessTest {
 protected:
  std::shared_ptr<const TimelineAsset> Asset(const std::string& json) {
    std::string error;
    auto asset = TimelineAsset::FromJson(engine::Json::parse(json), "cut.json", error);
    EXPECT_TRUE(asset) << error;
    return asset;
  }
  // Steps until the play head reaches `t` (or the player stops).
  void RunTo(double t) {
    // The test on the state ends the wait when the player stops by itself, so RunTo(10.0) on a
    // shorter asset that does not loop means "play to the end".
    RunUntil([&] { return player->state() != PlayState::Playing || player->time() >= t; });
  }
  // Initialised after the base class constructor has made the runtime. The pointer does not follow
  // the object's life: a test that destroys the player must assign a new one.
  TimelinePlayer* player = runtime().CreateObject("director")->AddComponent<TimelinePlayer>();
};

// The clip starts at 0.5, which leaves a stretch before it where the track has no active clip.
const char* kDilation = R"({"tracks": [
  {"kind": "timeDilation", "clips": [{"start": 0.5, "end": 2.0, "timeScale": 0.25}]}]})";
}  // namespace

// Runs the same play through six ways of ending it, since a scale left at 0.25 would slow the rest
// of the game.
TEST_F(TimelineTest, ATimeDilationTrackDrivesTheTimeScaleAndLeavesExactlyOneWhenItEnds) {
  struct Ending {
    const char* name;
    std::function<void()> end;
  };
  const Ending endings[] = {
      {"stop", [this] { player->Stop(); }},
      {"pause", [this] { player->Pause(); }},
      {"end of the asset", [this] { RunTo(10.0); }},
      {"another asset", [this] { player->SetAsset(Asset(R"({"tracks": []})")); }},
      {"player deactivated", [this] { player->object().SetActive(false); }},
      {"player destroyed", [this] { runtime().DestroyNow(&player->object()); }},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    // Undoes the ending that deactivates the player, so the next one starts with an active object.
    player->object().SetActive(true);
    // Different from 1, so the checks below tell a reset to 1 from a return to the earlier scale.
    time().timeScale = 0.6f;  // whatever it was before
    player->Play(Asset(kDilation));
    EXPECT_EQ(time().timeScale, 1.f);  // before the clip the track holds 1
    RunTo(1.0);
    EXPECT_EQ(time().timeScale, 0.25f);
    // Turns false if the ending destroys the player, when the plain pointer may no longer be used.
    const engine::Ref<TimelinePlayer> alive(player);
    ending.end();
    EXPECT_EQ(time().timeScale, 1.f);
    // A few more frames show that the ended track does not write the scale again.
    StepFrames(3);
    EXPECT_EQ(time().timeScale, 1.f);
    // The next ending needs a living player.
    if (!alive) player = runtime().CreateObject("director")->AddComponent<TimelinePlayer>();
  }
}

TEST_F(TimelineTest, TimeDilationBlendsByClipWeightOnAnUnscaledClock) {
  // The clip brings the scale down to 0, where a scaled clock would stand still and the play head
  // would never reach the later times.
  player->clock = engine::TimelineClock::UnscaledTime;
  player->Play(Asset(R"({"tracks": [{"kind": "timeDilation",
      "clips": [{"start": 0, "end": 4, "timeScale": 0, "easeIn": 1, "easeOut": 1}]}]})"));
  RunTo(0.5);
  // During the ease-in of 1 s the weight equals the time, so the scale is w * 0 + (1 - w) * 1 = 1
  // - time.
  EXPECT_NEAR(time().timeScale, 1.f - static_cast<float>(player->time()), 1e-4f);  // half weight: 0.5
  RunTo(2.0);
  EXPECT_EQ(time().timeScale, 0.f);  // the clock is unscaled, so the play goes on
  RunTo(3.5);
  // The ease-out runs from 3 to 4, so at 3.5 the weight is (4 - 3.5) / 1 = 0.5. The tolerance
  // allows for a frame's overshoot.
  EXPECT_NEAR(time().timeScale, 0.5f, 0.02f);
  RunTo(10.0);
  EXPECT_EQ(player->state(), PlayState::Stopped);
  EXPECT_EQ(time().timeScale, 1.f);
}

TEST_F(TimelineTest, TracksDriveTheirObjectsDuringClipsAndHandThemBackAtTheEnd) {
  engine::SceneObject* props = runtime().CreateObject("Props");
  auto* caption = runtime().CreateObject("Caption")->AddComponent<engine::Label>();
  caption->text = "scene text";
  caption->fontSize = 30.f;
  auto* fader = runtime().CreateObject("Fader")->AddComponent<engine::Image>();
  fader->color = {0, 0, 0, 0};
  engine::SceneObject* actorObject = runtime().CreateObject("Actor");
  // Added before Actor, so a search that ignored the marker's component name could reach this
  // "Wave" first.
  auto* other = actorObject->AddComponent<Other>();
  auto* actor = actorObject->AddComponent<Actor>();
  int stops = 0;
  player->stopped.AddListener([&] { ++stops; });

  // The duration of 2.5 goes past the last clip end at 2, leaving half a second where the play
  // continues with no clip active.
  player->Play(Asset(R"({"tracks": [
    {"kind": "activation", "binding": "Props", "clips": [{"start": 1, "end": 2}]},
    {"kind": "textSwitcher", "binding": "Caption", "clips": [
      {"start": 0, "end": 1, "text": "Hello", "fontSize": 50},
      {"start": 1, "end": 2, "text": "World", "color": [1, 0, 0]}]},
    {"kind": "screenFader", "binding": "Fader", "clips": [{"start": 0, "end": 1, "color": [0, 0, 0, 1], "easeOut": 1}]},
    {"kind": "signal", "binding": "Actor", "markers": [
      {"time": 0, "operation": "Begin"}, {"time": 1.5, "operation": "Wave", "component": "Actor"}]}],
    "duration": 2.5})"));
  // Its clip starts at 1, so the activation track switches the object off from the outset.
  EXPECT_FALSE(props->activeSelf());
  EXPECT_EQ(caption->text, "Hello");
  EXPECT_EQ(caption->fontSize, 50.f);
  // Without an ease-in the clip has full weight at time 0.
  EXPECT_EQ(fader->color.a, 1.f);
  // A marker at time 0 fires inside Play, before a frame has run.
  EXPECT_EQ(actor->begins, 1);

  RunTo(0.5);
  EXPECT_NEAR(fader->color.a, 1.f - player->time(), 1e-4);  // fading out with the clip's weight
  RunTo(1.25);
  EXPECT_TRUE(props->activeSelf());
  EXPECT_EQ(caption->text, "World");
  EXPECT_EQ(caption->color, (engine::Color{1, 0, 0, 1}));
  // The second clip gives no font size, so the label's own 30 returns instead of the first clip's
  // 50.
  EXPECT_EQ(caption->fontSize, 30.f);
  // The fader's clip ended at 1, so its own colour is back although the timeline still plays.
  EXPECT_EQ(fader->color, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(actor->waves, 0);
  RunTo(1.75);
  EXPECT_EQ(actor->waves, 1);
  EXPECT_EQ(other->waves, 0);  // the marker names the component
  RunTo(2.25);
  // Past its clip but before the end of the asset, the object stays off; its original active state
  // returns only when the play ends.
  EXPECT_FALSE(props->activeSelf());

  RunTo(10.0);
  EXPECT_EQ(player->state(), PlayState::Stopped);
  EXPECT_EQ(player->time(), 0.0);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(props->activeSelf());  // reverted
  EXPECT_EQ(caption->text, "scene text");
  // The test never set this colour, so it is the label's default, opaque black.
  EXPECT_EQ(caption->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_EQ(fader->color, (engine::Color{0, 0, 0, 0}));
  // Stopping and going back to time 0 must not fire the start marker again.
  EXPECT_EQ(actor->begins, 1);
  EXPECT_EQ(actor->waves, 1);
}

TEST_F(TimelineTest, ACameraShotMakesItsVirtualCameraLiveForTheClip) {
  auto* brain = runtime().CreateObject("camera")->AddComponent<engine::CameraBrain>();
  auto* play = runtime().CreateObject("PlayCam")->AddComponent<engine::VirtualCamera>();
  auto* shot = runtime().CreateObject("ShotCam")->AddComponent<engine::VirtualCamera>();
  play->SetPriority(10);
  // Below the other camera's 10, so the shot camera can go live only through the timeline.
  shot->SetPriority(5);
  player->Play(Asset(R"({"tracks": [{"kind": "cameraShot", "clips": [{"start": 0, "end": 1, "camera": "ShotCam"}]}],
                        "duration": 2})"));
  // The brain picks its live camera while a frame runs, so one is needed before asking it.
  StepFrames(1);
  EXPECT_EQ(brain->liveCamera(), shot);
  // The shot ends at 1 and the asset at 2, so this looks at a timeline still playing, where the
  // priority must already be back.
  RunTo(1.5);
  EXPECT_EQ(shot->priority(), 5);
  EXPECT_EQ(brain->liveCamera(), play);

  // Stopping in the middle of a shot puts the priority back too.
  player->Play();
  player->Stop();
  EXPECT_EQ(shot->priority(), 5);
}

TEST_F(TimelineTest, LightAndNavigationTracksReachTheirComponentsThroughTheirInterfaces) {
  auto* light = runtime().CreateObject("Sun")->AddComponent<TestLight>();
  auto* agent = runtime().CreateObject("Runner")->AddComponent<TestAgent>();
  // Off the mesh when its first clip begins at 0.5, so that destination has to wait.
  agent->onMesh = false;
  player->Play(Asset(R"({"tracks": [
    {"kind": "light", "binding": "Sun", "clips": [{"start": 0, "end": 2, "intensity": 3, "range": 30, "easeIn": 1}]},
    {"kind": "navigation", "binding": "Runner", "clips": [
      {"start": 0.5, "end": 1, "destination": [1, 0, 5]}, {"start": 1.5, "end": 2, "destination": [2, 0, 9]}]}]})"));
  RunTo(0.5);
  const float w = static_cast<float>(player->time());
  // The ease-in lasts 1 s, so the weight equals the time: near 0.5 the intensity is about 0.5 * 3
  // + 0.5 * 1 = 2 and the range about 0.5 * 30 + 0.5 * 10 = 20.
  EXPECT_NEAR(light->state.intensity, w * 3.f + (1.f - w) * 1.f, 1e-4f);
  EXPECT_NEAR(light->state.range, w * 30.f + (1.f - w) * 10.f, 1e-3f);
  EXPECT_EQ(light->state.bounceIntensity, 1.f);  // not in the clip: the light's own
  RunTo(0.75);
  EXPECT_TRUE(agent->sent.empty());  // off the mesh: not sent yet
  // Set at about 0.75, while the first clip still runs until 1, so its destination can yet be
  // sent.
  agent->onMesh = true;
  RunTo(1.75);
  EXPECT_EQ(light->state.intensity, 3.f);
  // Many frames ran inside both clips, yet a destination goes out once per clip.
  EXPECT_EQ(agent->sent, (std::vector<Vec3>{{1, 0, 5}, {2, 0, 9}}));
  RunTo(10.0);
  EXPECT_EQ(agent->sent.size(), 2u);
  EXPECT_EQ(light->state.intensity, 1.f);
  EXPECT_EQ(light->state.range, 10.f);
}

TEST_F(TimelineTest, PausingHoldsThePlayHeadAndLoopingFiresStartMarkersAgain) {
  auto* actor = runtime().CreateObject("Actor")->AddComponent<Actor>();
  player->wrapMode = engine::TimelineWrap::Loop;
  player->Play(Asset(R"({"tracks": [{"kind": "signal", "binding": "Actor", "markers": [{"time": 0, "operation": "Begin"}]}],
                        "duration": 1})"));
  RunTo(0.5);
  player->Pause();
  const double held = player->time();
  StepFrames(30);
  EXPECT_EQ(player->time(), held);
  // Play without an asset resumes from the held time: about 0.5 plus 1 s crosses the duration of 1
  // once, so the marker at 0 fires a second time.
  player->Play();
  StepSeconds(1.f);
  EXPECT_EQ(player->state(), PlayState::Playing);
  EXPECT_EQ(actor->begins, 2);
}

TEST_F(TimelineTest, BadAssetsNameTheFieldAndWhatWasExpected) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"([1, 2])", "cut.json: the top level: expected an object"},
      {R"({"tracks": 3})", "cut.json: tracks: expected an array"},
      {R"({"tracks": [{"kind": "fog"}]})", "cut.json: tracks[0].kind: expected one of"},
      {R"({"tracks": [{"kind": "timeDilation", "clips": [{"start": 0, "timeScale": 1}]}]})",
       "cut.json: tracks[0].clips[0].end: expected a value (missing)"},
      {R"({"tracks": [{"kind": "timeDilation", "clips": [{"start": 0, "end": 1, "timeScale": "slow"}]}]})",
       "cut.json: tracks[0].clips[0].timeScale: expected a number"},
      {R"({"tracks": [{"kind": "activation", "binding": "a", "clips": [{"start": 2, "end": 1}]}]})",
       "cut.json: tracks[0].clips[0].end: expected a time not before start"},
      {R"({"tracks": [{"kind": "screenFader", "binding": "f", "clips": [{"start": 0, "end": 1, "color": [0, 0]}]}]})",
       "cut.json: tracks[0].clips[0].color: expected a colour"},
      {R"({"tracks": [{"kind": "light", "clips": []}]})", "cut.json: tracks[0].binding: expected a value (missing)"},
      {R"({"tracks": [{"kind": "signal", "binding": "b", "markers": [{"time": 1}]}]})",
       "cut.json: tracks[0].markers[0].operation: expected a value (missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_FALSE(TimelineAsset::FromJson(engine::Json::parse(c.json), "cut.json", error));
    // Compares only the beginning, because a message may go on, as with the list after "expected
    // one of".
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }

  // From a file: the duration defaults to the last clip end, the name to the file.
  const auto file = dataFolder() / "shot.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(file) << R"({"tracks": [{"kind": "timeDilation", "clips": [{"start": 1, "end": 4.5, "timeScale": 0.5}]}]})";
  std::string error;
  auto asset = TimelineAsset::Load(file, error);
  ASSERT_TRUE(asset) << error;
  EXPECT_EQ(asset->duration, 4.5);
  EXPECT_EQ(asset->name, file.string());
  // Opening the file again for writing empties it first, so only the broken text remains.
  std::ofstream(file) << "{ not json";
  EXPECT_FALSE(TimelineAsset::Load(file, error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}
