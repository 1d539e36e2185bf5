// The last level's replay, offered on its result panels: it plays the level
// again in the window from the state the level started in, to the same end,
// while the player's coins, save file, preferences and analytics stay as they
// were; the player's own presses do not steer it, and Escape or a press on the
// replay's bar ends it early. Each run ends on the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "core/level_replay.h"
#include "core/sniper_constants.h"
#include "frontend/input_router.h"
#include "frontend/window_app.h"
#include "platform/analytics.h"
#include "platform/engine/input/input.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/input_feed.h"
#include "scenes/gameplay_scene.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/shipped_gameplay.h"
#include "tests/support/shipped_menu.h"
#include "ui/game_play_ui_handler.h"
#include "world/enemy_health_manager.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

struct CharacterState {
  float x, y, z;
  int health;
  bool operator==(const CharacterState&) const = default;
};

// What a player's run leaves: coins, the save file's and preferences' bytes.
struct PlayerState {
  int coins;
  std::optional<std::string> save, preferences;
  bool operator==(const PlayerState&) const = default;
};

void PrintTo(const PlayerState& s, std::ostream* out) {
  *out << "coins " << s.coins << ", save " << s.save.value_or("(none)") << ", preferences "
       << s.preferences.value_or("(none)");
}

class LevelReplayTest : public ShippedMenuTest {
 protected:
  LevelReplayTest() : router(runtime()) {
    router.SetView({{1920.f, 1080.f}, {1920.f, 1080.f}});
    auto created = std::make_unique<LevelReplay>(runtime());
    replay = created.get();
    runtime().AddSystem(std::move(created));
  }
  // One frame as the window steps it.
  void Frame() { runtime().Step(replay->BeforeStep(1.f / 60.f)); }
  bool FramesUntil(const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frame();
    return done();
  }
  engine::InputFeed& feed() { return runtime().system<engine::InputFeed>(); }
  // A press and release of the pointer at the centre of `path`, fed between frames as the window feeds it.
  void Click(const std::string& path) {
    const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(*Find(path)).worldRect().center());
    feed().Click(pixel);
    Frame();
  }
  // A key pressed and released through the window's input router (E zooms in, F fires).
  void Key(engine::Key key) {
    router.KeyDown(key);
    Frame();
    router.KeyUp(key);
    Frame();
  }
  bool ResultShown(const char* panel) {
    GamePlayUIHandler* ui = GamePlayUIHandler::Instance();
    const engine::Ref<engine::SceneObject>& shown = std::string(panel) == "LevelCompletePanel" ? ui->levelComplete : ui->levelFail;
    return ui && shown && shown->activeSelf();
  }
  std::vector<CharacterState> Characters() {
    std::vector<CharacterState> out;
    for (EnemyHealthManager* c : runtime().FindAll<EnemyHealthManager>(true)) {
      const engine::Vec3 p = c->transform().position();
      out.push_back({p.x, p.y, p.z, c->m_Health});
    }
    return out;
  }
  PlayerState State() {
    return {runtime().preferences().GetInt(SniperConstants::coins, 0),
            engine::ReadWholeFile(SniperConstants::dataFilepath(runtime().paths())),
            engine::ReadWholeFile(runtime().paths().dataFolder / "preferences.json")};
  }
  size_t AnalyticsRecords() { return runtime().findSystem<engine::LocalAnalytics>()->records().size(); }

  // Plays `level` through fed inputs alone (every one recorded): closes the ad
  // card, presses through the objective panel, with `shoot` zooms in a step and
  // fires, then steps until `panel` shows; the characters as it first shows.
  std::vector<CharacterState> Play(int level, bool shoot, const char* panel) {
    DataManager::Instance()->currentLevelSelected = level;
    runtime().scenes().LoadScene(scenes::kGamePlayScene);
    Frame();
    EXPECT_TRUE(FramesUntil([&] {
      feed().Feed({engine::InputEvent::Kind::CloseAdCard, {}, 0.f, 0, {}});
      return Shown(panel_button::kSideStart) || Shown(panel_button::kCentreStart);
    }, 1200));
    Click(Shown(panel_button::kSideStart) ? panel_button::kSideStart : panel_button::kCentreStart);
    EXPECT_TRUE(FramesUntil([&] { return GameManager::Instance() && GameManager::Instance()->gameStarted; }, 1200));
    if (shoot) {
      Key(engine::Key::E);
      for (int i = 0; i < 60; ++i) Frame();
      Key(engine::Key::F);
    }
    EXPECT_TRUE(FramesUntil([&] { return ResultShown(panel); }, 60 * 120)) << panel << " never showed";
    std::vector<CharacterState> atResult = Characters();
    // The recording ends a little after the panel shows.
    for (size_t frames = 0; frames != replay->frameCount();) {
      frames = replay->frameCount();
      for (int i = 0; i < 30; ++i) Frame();
    }
    return atResult;
  }

  frontend::InputRouter router;
  LevelReplay* replay = nullptr;
};

TEST_F(LevelReplayTest, AWonLevelsReplayPlaysInTheWindowToTheSameEndAndLeavesTheRealStateAlone) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
  std::filesystem::create_directories(kArtefacts);
  const std::vector<CharacterState> real = Play(0, true, "LevelCompletePanel");
  ASSERT_FALSE(real.empty());
  ads().CloseCard();  // the interstitial over the panel, closed after the recording ended
  Frame();
  for (const auto& [w, h, file] : {std::tuple{1280, 720, "replay_button_1280x720.png"},
                                   std::tuple{960, 720, "replay_button_960x720.png"},
                                   std::tuple{1600, 600, "replay_button_1600x600.png"}})
    WindowScreenshot(runtime(), kArtefacts / file, w, h);
  ASSERT_TRUE(Shown("LevelCompletePanel/WatchReplay"));
  const PlayerState before = State();
  const size_t analytics = AnalyticsRecords();
  ASSERT_GT(before.coins, 0) << "the win paid its reward";

  Click("LevelCompletePanel/WatchReplay");
  ASSERT_TRUE(replay->playing());
  std::optional<std::vector<CharacterState>> replayed;
  bool barShown = false;
  frontend::WindowOptions window;
  window.uncapped = true;
  window.graphics = engine::GraphicsQuality::Low;  // the replay's frames cost less to draw
  window.beforeStep = [&](float delta) { return replay->BeforeStep(delta); };
  window.screenshots = {{(kArtefacts / "replay_playing.png").string(), 1.0}};
  frontend::RunWindow(runtime(), window, [&] {
    barShown = barShown || Shown("ReplayBar");
    if (replay->playing()) {
      EXPECT_EQ(AnalyticsRecords(), analytics) << "no analytics from the replay";
    }
    if (!replayed && GamePlayUIHandler::Instance() && ResultShown("LevelCompletePanel")) replayed = Characters();
    return !replay->playing();
  });
  EXPECT_TRUE(barShown);
  ASSERT_TRUE(replayed.has_value()) << "the replay reached the complete panel";
  EXPECT_EQ(*replayed, real) << "every character where and as healthy as in the real run";

  EXPECT_EQ(State(), before) << "no coins, save or preferences changed by the replay";
  EXPECT_FALSE(std::filesystem::exists(LevelReplay::SandboxFolder(runtime().paths().dataFolder)));
  ASSERT_TRUE(FramesUntil([&] {
    ads().CloseCard();
    return Shown("MainMenuScreen/Play");
  }, 600)) << "the replay ends on the main menu" << testing::PrintToString(ShownScreens());
  Click("MainMenuScreen/Play");
  EXPECT_TRUE(Shown("StoreSelection")) << "and the menu leads on";
}

TEST_F(LevelReplayTest, AFailedLevelsReplayIgnoresThePlayerAndEndsEarlyOnEscapeOrThePressOfItsBar) {
  const std::vector<CharacterState> real = Play(1, false, "LevelFailPanel");
  ASSERT_TRUE(Shown("LevelFailPanel/WatchReplay"));
  const PlayerState before = State();
  const size_t analytics = AnalyticsRecords();

  Click("LevelFailPanel/WatchReplay");
  ASSERT_TRUE(replay->playing());
  std::optional<std::vector<CharacterState>> replayed;
  bool paused = false;
  for (int i = 0; i < 60 * 120 && replay->playing(); ++i) {
    if (i == 300 && Shown("GamePlayHUD/Pause")) Click("GamePlayHUD/Pause");  // the player's press, ignored
    paused = paused || Shown("PausePanel");
    if (!replayed && GamePlayUIHandler::Instance() && ResultShown("LevelFailPanel")) replayed = Characters();
    EXPECT_EQ(AnalyticsRecords(), analytics) << "no analytics from the replay";
    Frame();
  }
  EXPECT_FALSE(paused) << "the player's own press does not steer the replay";
  ASSERT_TRUE(replayed.has_value()) << "the replay reached the fail panel";
  EXPECT_EQ(*replayed, real);
  EXPECT_EQ(State(), before);

  // Watched again (the recording is kept), each exit ends it at once and leaves the state alone.
  const std::function<void()> exits[] = {[&] { Key(engine::Key::Escape); },
                                         [&] { feed().UiDown(runtime().screen().ToScreen(
                                                   engine::RectTransform::Of(*Find("ReplayBar")).worldRect().center()));
                                               Frame(); }};
  for (const auto& exit : exits) {
    const PlayerState start = State();
    ASSERT_TRUE(replay->Watch());
    for (int i = 0; i < 90; ++i) Frame();
    ASSERT_TRUE(Shown("ReplayBar"));
    exit();
    EXPECT_FALSE(replay->playing());
    EXPECT_EQ(State(), start);
    EXPECT_TRUE(FramesUntil([&] {
      ads().CloseCard();
      return Shown("MainMenuScreen") || Shown("LevelSelection");
    }, 600));
  }

  // A run that ends during a replay (the window closed) reads the player's own state.
  const std::filesystem::path dataFolder = runtime().paths().dataFolder;
  const int coins = State().coins;
  ASSERT_TRUE(replay->Watch());
  for (int i = 0; i < 30; ++i) Frame();
  replay->Stop();
  EXPECT_FALSE(replay->playing());
  EXPECT_EQ(runtime().paths().dataFolder, dataFolder);
  EXPECT_EQ(runtime().preferences().file(), dataFolder / "preferences.json");
  EXPECT_EQ(State().coins, coins);
}

}  // namespace
