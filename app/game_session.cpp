#include "app/game_session.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <tuple>

#include "app/autopilot.h"
#include "app/level_tally.h"
#include "app/replay.h"
#include "app/state_hash.h"
#include "core/data_manager.h"
#include "core/debug_mode.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_manager.h"
#include "core/level_replay.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/content_folder.h"
#include "platform/engine/io/content_reader.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/json.h"
#include "platform/engine/objects/headless.h"
#include "platform/ui_focus.h"
#include "scenes/consent_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "scenes/hero_scene.h"
#include "ui/game_play_ui_handler.h"
#include "world/enemy_health_manager.h"

#if SNIPER_WINDOW
#include "frontend/window_app.h"
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

constexpr double kDefaultMaxSeconds = 180.0;  // for each level the run plays

bool storeFailed = false;  // see ReportStoreFailure

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Complete: return "complete";
    case Outcome::Failed: return "failed";
    case Outcome::Timeout: return "timeout";
  }
  return "timeout";
}

// The level's end as its panels show it. Outside the gameplay scene there is
// no panel to find, so the scene is not searched for one every frame.
std::optional<Outcome> LevelOutcome(engine::Runtime& rt) {
  if (rt.scenes().activeSceneName() != scenes::kGamePlayScene) return std::nullopt;
  GamePlayUIHandler* ui = GamePlayUIHandler::Instance();
  if (!ui) return std::nullopt;
  if (ui->levelCompleteShown()) return Outcome::Complete;
  if (ui->levelFailShown()) return Outcome::Failed;
  return std::nullopt;
}

// Steps the runtime until `finished` holds or the run should end; with `stats`,
// adds each frame's wall time to it. Before each step `beforeStep` (when set)
// is given the frame's delta and returns the one to step by. False when it
// could not run at all.
using FrameHook = std::function<float(float)>;
using FrameLoop = std::function<bool(engine::Runtime&, const std::function<bool()>& finished, double maxSeconds,
                                     engine::FrameStats* stats, const FrameHook& beforeStep)>;

bool HeadlessLoop(engine::Runtime& rt, const std::function<bool()>& finished, double maxSeconds,
                  engine::FrameStats* stats, const FrameHook& beforeStep) {
  const float delta = engine::HeadlessRunner(rt).frameDelta();
  while (!finished() && rt.time().unscaledTime < maxSeconds) {
    const auto frameStart = std::chrono::steady_clock::now();
    rt.Step(beforeStep ? beforeStep(delta) : delta);
    if (stats) stats->AddFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
  }
  return true;
}

#if SNIPER_WINDOW
// In a window the player plays on after a level ends, until the window closes,
// the time limit (game seconds) passes or, with --max-levels, that many levels have ended.
FrameLoop WindowLoop(const CommandLine& options, engine::GraphicsQuality graphics) {
  return [options, graphics](engine::Runtime& rt, const std::function<bool()>& finished, double maxSeconds,
                             engine::FrameStats* stats, const FrameHook& beforeStep) {
    frontend::WindowOptions window;
    window.fullscreen = options.fullscreen;
    if (options.windowSize) std::tie(window.width, window.height) = *options.windowSize;
    window.screenshots = options.screenshots;
    window.uncapped = options.uncapped;
    window.floor = options.floor;
    window.graphics = graphics;
    if (options.maxSeconds) window.maxSeconds = maxSeconds;
    window.beforeStep = beforeStep;
    window.replaying = !options.replayFile.empty();
#ifdef __EMSCRIPTEN__
    // The page hears of every level's end through `finished` (see RunGame).
    return frontend::RunWindow(rt, window, finished, stats) == 0;
#else
    const bool endsOnItsOwn = options.maxLevels || window.replaying;
    return frontend::RunWindow(rt, window, endsOnItsOwn ? finished : std::function<bool()>{}, stats) == 0;
#endif
  };
}
#endif

#ifdef __EMSCRIPTEN__
// Hands a level's result line to the page (web/page.js), which shows it to its tests.
void ReportToPage(const std::string& line) {
  EM_ASM({ if (Module.sniperReport) Module.sniperReport(UTF8ToString($0)); }, line.c_str());
}
#endif

}  // namespace

SessionResult CollectResult(engine::Runtime& rt, int level, Outcome outcome) {
  SessionResult r;
  r.level = level;
  r.outcome = outcome;
  for (EnemyHealthManager* character : rt.FindAll<EnemyHealthManager>())
    if (character->civilianType == CivilianType::ENEMEY && character->m_Health <= 0) ++r.kills;
  if (GameManager* gm = GameManager::Instance()) {
    r.headShots = gm->totalHeadShotsTaken;
    // The win pays before its panel shows, so a run cut short in between reports it too.
    if (gm->paidReward()) r.reward = gm->paidReward()->total;
    if (outcome == Outcome::Failed) r.cause = FailCauseName(gm->failCause());
    if (gm->secondsToSpare()) r.secondsToSpare = std::round(*gm->secondsToSpare() * 100.0) / 100.0;  // to 0.01 s
  }
  r.coins = rt.preferences().GetInt(SniperConstants::coins, 0);
  DataManager* data = DataManager::Instance();
  if (data) r.levelsUnlocked = data->GetTotalLevelsUnlocked();
  r.saved = !storeFailed && !rt.preferences().writeFailed() && !(data && data->SaveFailed());
  r.frames = rt.time().frameCount;
  r.gameSeconds = rt.time().time;
  return r;
}

namespace {

AutopilotStyle AutopilotStyleOf(AutoplayMode mode) {
  switch (mode) {
    case AutoplayMode::Blunder: return AutopilotStyle::Blunder;
    case AutoplayMode::Idle: return AutopilotStyle::Idle;
    case AutoplayMode::Human: return AutopilotStyle::Human;
    default: return AutopilotStyle::Play;
  }
}

}  // namespace

std::string ResultLine(const SessionResult& r) {
  engine::Json line = {{"level", r.level},         {"result", OutcomeName(r.outcome)},
                       {"kills", r.kills},         {"headShots", r.headShots},
                       {"reward", r.reward},       {"coins", r.coins},
                       {"levelsUnlocked", r.levelsUnlocked}, {"frames", r.frames},
                       {"gameSeconds", r.gameSeconds},       {"wallSeconds", r.wallSeconds},
                       {"saved", r.saved},           {"stateHash", r.stateHash}};
  if (!r.cause.empty()) line["cause"] = r.cause;
  line["secondsToSpare"] = r.secondsToSpare ? engine::Json(*r.secondsToSpare) : engine::Json(nullptr);
  return line.dump();
}

void ReportStoreFailure() { storeFailed = true; }

int ExitCode(const SessionResult& result) {
  if (!result.saved) return 4;
  switch (result.outcome) {
    case Outcome::Complete: return 0;
    case Outcome::Failed: return 1;
    case Outcome::Timeout: return 2;
  }
  return 2;
}

int RunGame(const CommandLine& commandLine, std::ostream& out, std::ostream& err) {
  const auto started = std::chrono::steady_clock::now();
  engine::Log::SetVerbose(commandLine.verbose);
  CommandLine options = commandLine;
  std::optional<Replay> replay;
  try {
    if (!options.replayFile.empty()) replay = ReadReplay(options.replayFile);
  } catch (const ReplayError& e) {
    err << "sniper: " << e.what() << "\n";
    return 3;
  }
  std::vector<std::string> ignoredSettings;
  if (replay) ignoredSettings = replay->ApplyTo(options);
  Replay recording = Replay::Of(options);
  std::string recordError;
  if (!options.recordFile.empty() && !engine::WriteFileAtomically(options.recordFile, "", &recordError)) {
    err << "sniper: --record " << options.recordFile << ": " << recordError << "\n";
    return 3;
  }
#if !SNIPER_WINDOW
  if (!options.headless) {
    err << "sniper: this build has no window (configured with SNIPER_WINDOW=OFF); run with --headless\n";
    return 3;
  }
#endif
  const engine::ContentFolderSearch contentSearch = engine::FindContentFolder(options.contentDir);
  if (!contentSearch.found) {
    err << "sniper: " << contentSearch.Describe() << "\n";
    return 3;
  }
  engine::UseContentFolder(*contentSearch.found);
  GameContent content;
  DeploymentSettings settings;
  try {
    const std::filesystem::path folder = DefaultContentFolder();
    content = LoadGameContent(folder);
    settings = DeploymentSettings::Load(folder / "settings.json", options.settings);
    settings.debugKeys = options.debug;
  } catch (const engine::ContentError& e) {
    err << "sniper: " << e.what() << "\n";
    return 3;
  }
  const int levelCount = static_cast<int>(content.levels.size());
  if (options.level && *options.level >= levelCount) {
    err << "sniper: --level " << *options.level << ": the game has levels 0.." << levelCount - 1 << "\n";
    return 3;
  }
  // The autopilot from launch, headless, plays the whole campaign unless told otherwise.
  const bool plays = options.autoplay == AutoplayMode::Play || options.autoplay == AutoplayMode::Human;
  if (options.headless && plays && !options.level && !options.hero && !options.maxLevels)
    options.maxLevels = levelCount;
  if (options.autoplay == AutoplayMode::Blunder && !LevelHasBystander(content.levels[*options.level].layout)) {
    err << "sniper: --autoplay=blunder: level " << *options.level << " has no bystander to shoot\n";
    return 3;
  }
  DeploymentSettings::SetCurrent(settings);

  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.dataFolder = options.dataDir;
  runtimeOptions.seed = options.seed;
  std::unique_ptr<engine::Runtime> runtime;
  try {
    runtime = std::make_unique<engine::Runtime>(runtimeOptions);
    scenes::RegisterGameScenes(*runtime, content);
    scenes::BuildPersistentManagers(*runtime, content, settings);  // loads the save file
  } catch (const engine::DataError& e) {
    err << "sniper: " << e.what() << "\n";
    return 3;
  }
  engine::Runtime& rt = *runtime;
  engine::Log::SetFile(rt.paths().dataFolder / "sniper.log");
  for (const std::string& setting : ignoredSettings)
    engine::Log::Warning("replay " + options.replayFile + ": the deployment setting " + setting +
                         " is not taken from a replay; the local value is used");
  rt.system<engine::UiFocus>();  // the arrow keys, Tab, Return and Escape (and a gamepad) move through the UI
  // In the window the last level is kept from its start, so its result panels can play it again.
  LevelReplay* levelReplay = nullptr;
  if (!options.headless) {
    auto created = std::make_unique<LevelReplay>(rt);
    levelReplay = created.get();
    rt.AddSystem(std::move(created));
  }
  if (options.debug) rt.AddSystem(std::make_unique<DebugMode>());
  if (options.autoplay != AutoplayMode::Off)
    rt.AddSystem(std::make_unique<Autopilot>(rt, AutopilotStyleOf(options.autoplay), options.maxLevels.value_or(1),
                                             options.seed));
  ReplayPlayer* player = nullptr;
  if (replay) {
    auto created = std::make_unique<ReplayPlayer>(rt, *replay);
    player = created.get();
    rt.AddSystem(std::move(created));
  }
  std::optional<ReplayRecorder> recorder;
  if (!options.recordFile.empty()) recorder.emplace(rt, recording);
  FrameHook beforeStep;
  if (player) beforeStep = [player](float) { return player->BeforeStep(); };
  if (recorder) beforeStep = [&recorder](float delta) {
    recorder->BeforeStep(delta);
    return delta;
  };
  if (levelReplay) beforeStep = [levelReplay, outer = std::move(beforeStep)](float delta) {
    return levelReplay->BeforeStep(outer ? outer(delta) : delta);
  };

  if (options.hero) {
    rt.scenes().LoadScene(scenes::kHeroScene);
  } else if (options.level) {
    DataManager::Instance()->currentLevelSelected = *options.level;
    rt.scenes().LoadScene(scenes::kGamePlayScene);
  } else {
    rt.scenes().LoadScene(scenes::kConsentBuildIndex);
  }
  std::optional<Outcome> outcome;
  LevelTally tally;
  const int maxLevels = options.maxLevels.value_or(1);
  std::optional<int> lastLevel;  // the level that ended last
  auto finished = [&] {
    outcome = LevelOutcome(rt);
    tally.Observe(rt.scenes(), outcome.has_value());
    if (outcome && DataManager::Instance()) lastLevel = DataManager::Instance()->currentLevelSelected;
    return tally.ended() >= maxLevels || (player && player->done());
  };
  const double maxSeconds = options.maxSeconds.value_or(kDefaultMaxSeconds * options.maxLevels.value_or(1));
#if SNIPER_WINDOW
  const FrameLoop run = options.headless ? FrameLoop(HeadlessLoop) : WindowLoop(options, settings.graphics);
#else
  const FrameLoop run = HeadlessLoop;
#endif
  engine::FrameStats stats;
#ifdef __EMSCRIPTEN__
  // In the page the player plays on after a level ends, and the window never
  // returns here: each ended level's result line goes to the page instead.
  int reported = 0;
  auto finishedInPage = [&] {
    const bool done = finished();
    if (tally.ended() > reported) {
      reported = tally.ended();
      SessionResult result = CollectResult(rt, lastLevel.value_or(0), outcome.value_or(Outcome::Timeout));
      result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      ReportToPage(ResultLine(result));
    }
    return done && options.maxLevels.has_value();
  };
  if (!run(rt, finishedInPage, maxSeconds, options.stats ? &stats : nullptr, beforeStep)) {
#else
  if (!run(rt, finished, maxSeconds, options.stats ? &stats : nullptr, beforeStep)) {
#endif
    err << "sniper: no window could be opened (see the log); try --headless\n";
    engine::Log::SetFile({});
    return 3;
  }
  if (levelReplay) levelReplay->Stop();  // a window closed during a replay reports the player's own state
  finished();  // a window run ends on its own terms; read how the level stands
  if (options.maxLevels && tally.ended() < *options.maxLevels) outcome.reset();  // stopped short of them
  SessionResult result = CollectResult(rt, lastLevel.value_or(options.level.value_or(DataManager::Instance()->currentLevelSelected)),
                                 outcome.value_or(Outcome::Timeout));
  result.stateHash = FinalStateHash(rt);
  result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  engine::Log::SetFile({});
  if (options.headless) out << ResultLine(result) << std::endl;
  if (options.stats) out << stats.Line() << std::endl;
  if (recorder) {
    recorder.reset();
    if (!engine::WriteFileAtomically(options.recordFile, ReplayText(recording), &recordError)) {
      err << "sniper: --record " << options.recordFile << ": the replay was not written: " << recordError << "\n";
      return 3;
    }
  }
  return ExitCode(result);
}

}  // namespace app
