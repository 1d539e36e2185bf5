/*
 * Builds a small gameplay scene in code, so tests can drive a level without the shipped content.
 * The constructor creates the DataManager over the fixture's static data and registers the scenes.
 * OpenLevel() then stores the chosen level and enemy count and loads the gameplay scene, whose
 * builder creates the objects and keeps pointers to them in the fixture. Those pointers are null
 * before the first OpenLevel() and are set anew by a later one; `ads` stays null unless
 * InstallAds() is called.
 */
#include "tests/gameflow/gameplay_fixture.h"

#include "core/game_save_data.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/render/camera.h"
#include "platform/first_person.h"

namespace {

// Creates a hidden panel carrying a T and stores it in `slot`, the UI handler's reference to it.
template <class T>
T* Panel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent, engine::Ref<engine::SceneObject>& slot) {
  engine::SceneObject* object = rt.CreateObject(name, parent);
  // Switched off before T is added, so whatever T does when its object first becomes active waits
  // until the panel is shown.
  object->SetActive(false);
  slot = object;
  return object->AddComponent<T>();
}

engine::Label* NewLabel(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  return rt.CreateObject(name, parent)->AddComponent<engine::Label>();
}

}  // namespace

GameplayTest::GameplayTest() {
  for (int i = 0; i < kLevels; ++i) {
    LevelsData level;
    level.missionDescription = "mission " + std::to_string(i);
    level.targetDescription = "target " + std::to_string(i);
    staticData.levelData.push_back(level);
  }
  runtime().Build([&] {
    data = runtime().CreateObject("DataManager")->AddComponent<DataManager>();
    // Points at the fixture's own member, so a test that edits staticData edits what the manager
    // reads.
    data->allStaticData = &staticData;
    data->totalLevel = kLevels;
  });
  StepFrames(1);
  runtime().scenes().Register({1, "MainMenu", [](engine::Runtime&) {}});
  // Only registered here; BuildScene() runs when the scene is loaded, and by then OpenLevel() has
  // set its inputs.
  runtime().scenes().Register({2, "GamePlay", [this](engine::Runtime& rt) { BuildScene(rt); }});
}

void GameplayTest::InstallAds(bool rewardedVideoAvailable) {
  engine::AdSettings settings;
  settings.rewardedVideoAvailable = rewardedVideoAvailable;
  // The runtime takes ownership through the unique_ptr, so the plain pointer for the tests is
  // fetched back afterwards.
  runtime().AddSystem(std::make_unique<engine::LocalAdService>(runtime(), settings));
  ads = runtime().findSystem<engine::LocalAdService>();
}

void GameplayTest::OpenLevel(int level, int enemies) {
  // Both values must be set before the load: the builder copies enemiesPerLevel into the level
  // data.
  data->currentLevelSelected = level;
  enemiesPerLevel = enemies;
  runtime().scenes().LoadScene("GamePlay");
  StepFrames(1);
}

void GameplayTest::BuildScene(engine::Runtime& rt) {
  engine::SceneObject* canvas = rt.CreateObject("Canvas");
  engine::SceneObject* uiObject = rt.CreateObject("GamePlayUI", canvas);
  ui = uiObject->AddComponent<GamePlayUIHandler>();
  ui->coinsText = NewLabel(rt, "Coins", canvas);
  // The HUD and the objective panel have no handler in this scene; a Label merely fills the
  // template's component type.
  Panel<engine::Label>(rt, "HUD", canvas, ui->gpPanel);
  Panel<engine::Label>(rt, "Objective", canvas, ui->objective);
  auto* pause = Panel<PausePanelHandler>(rt, "Pause", canvas, ui->pauseMenu);
  pause->coins = NewLabel(rt, "PauseCoins", &pause->object());
  pause->objective = NewLabel(rt, "PauseObjective", &pause->object());
  pause->targetDescription = NewLabel(rt, "PauseTarget", &pause->object());
  Panel<RateUsPanelGamePlay>(rt, "RateUs", canvas, ui->rateUS);
  complete = Panel<LevelCompletePanelHandler>(rt, "LevelComplete", canvas, ui->levelComplete);
  engine::SceneObject* completeObject = &complete->object();
  complete->missions = NewLabel(rt, "Missions", completeObject);
  complete->headShot = NewLabel(rt, "HeadShot", completeObject);
  complete->boyshot = NewLabel(rt, "BodyShot", completeObject);
  complete->total = NewLabel(rt, "Total", completeObject);
  complete->coins = NewLabel(rt, "Balance", completeObject);
  complete->coinsText = NewLabel(rt, "Offer", completeObject);
  complete->currentCoins = NewLabel(rt, "Current", completeObject);
  complete->doubleCoins = NewLabel(rt, "Double", completeObject);
  complete->rewardedPanel = rt.CreateObject("Rewarded", completeObject);
  complete->rewardedPanel->SetActive(false);
  complete->rewardeNotAvailable = rt.CreateObject("NotAvailable", completeObject);
  complete->rewardeNotAvailable->SetActive(false);
  fail = Panel<LevelFailPanelHandler>(rt, "LevelFail", canvas, ui->levelFail);
  fail->stuck = rt.CreateObject("Stuck", &fail->object());
  // Of the two messages on the fail panel, Stuck starts hidden and Failed is left on.
  fail->stuck->SetActive(false);
  fail->failed = rt.CreateObject("Failed", &fail->object());

  engine::SceneObject* player = rt.CreateObject("Player");
  engine::SceneObject* holder = rt.CreateObject("CameraHolder", player);
  engine::SceneObject* mainCamera = rt.CreateObject("MainCamera", holder);
  mainCamera->AddComponent<engine::Camera>();
  player->AddComponent<engine::FirstPersonController>();
  player->AddComponent<engine::GunHandler>();
  input = player->AddComponent<FPSInputController>();
  input->img = rt.CreateObject("Scope", canvas)->AddComponent<engine::Image>();
  // The player starts unscoped: the scope image is off and the crosshair stays on.
  input->img->object().SetActive(false);
  input->normal = rt.CreateObject("Crosshair", canvas)->AddComponent<engine::Image>();

  engine::SceneObject* managerObject = rt.CreateObject("GameManager");
  gm = managerObject->AddComponent<GameManager>();
  gm->Player = player;
  gm->camera = mainCamera;
  gm->material.push_back(engine::Material::Create("Skybox/Gradient"));
  for (int i = 0; i < kLevels; ++i) {
    engine::SceneObject* root = rt.CreateObject("Level " + std::to_string(i));
    // The level roots start switched off, so opening the scene leaves it to GameManager to show
    // the selected one.
    root->SetActive(false);
    engine::SceneObject* start = rt.CreateObject("PlayerStart", root);
    // The x coordinate is the level's index, so the start position tells which level was used:
    // level 3 starts at (3, 10, 0).
    start->transform().SetPosition({float(i), 10.f, 0.f});
    GamePlayLevelsData level;
    level.playerStartPostion = start;
    level.totalEnemiesToDestroy = enemiesPerLevel;
    // Both lists grow in the same pass, so one index finds a level's data and its root.
    gm->gamePlayLevelData.push_back(level);
    gm->allLevelsData.emplace_back(root);
  }
}

std::vector<std::string> GameplayTest::AnalyticsEvents() {
  std::vector<std::string> names;
  // The cast relies on the runtime's analytics being the local kind, which keeps its records in
  // memory.
  for (const auto& r : static_cast<engine::LocalAnalytics&>(engine::Analytics(runtime())).records())
    names.push_back(r["event"]);
  return names;
}

int GameplayTest::SavedLevelsUnlocked() {
  // The file's contents are dereferenced at once, so a save must exist before the call. -1 means
  // that it did not decode, a value no real count can have.
  auto saved = DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), nullptr);
  return saved ? saved->totalLevelsUnlocked : -1;
}
