#include "scenes/game_scenes.h"

#include "core/data_manager.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/render/camera.h"
#include "scenes/consent_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/hero_scene.h"
#include "scenes/mission_selection_screen.h"
#include "scenes/store_screen.h"
#include "scenes/ui_factory.h"
#include "services/region_property_reporter.h"
#include "ui/level_launcher.h"
#include "ui/main_menu.h"

namespace scenes {

namespace {

// A plain menu, run by MainMenu: the game's title under the mission selection.
void BuildMainMenu(engine::Runtime& rt, const GameContent& content) {
  engine::SceneObject* cameraObject = rt.CreateObject("MenuCamera");
  cameraObject->AddComponent<engine::Camera>()->clear = engine::CameraClear::SolidColor;
  engine::SceneObject* canvas = NewCanvas(rt, "MainMenuCanvas");
  canvas->AddComponent<MainMenu>();
  NewImage(rt, "Backdrop", canvas, {{0.5f, 0.5f}, {0.f, 0.f}, {1920.f, 1080.f}}, kPanelColor);
  NewLabel(rt, "Title", canvas, {{0.5f, 1.f}, {0.f, -180.f}, {1400.f, 160.f}}, "SNIPER", 140.f);
  rt.CreateObject("RegionPropertyReporter")->AddComponent<RegionPropertyReporter>();
  auto* launcher = canvas->AddComponent<LevelLauncher>();
  BuildMissionSelectionScreen(rt, canvas, content, {launcher, "Launch", nullptr, ""});
  engine::Button* openStore = NewButton(rt, "Store", canvas, {{0.f, 0.f}, {220.f, 110.f}, {320.f, 120.f}}, "STORE",
                                        *canvas->GetComponent<MainMenu>(), "");
  const StoreScreen store = BuildStoreScreen(rt, canvas, content);  // over the button while it shows
  WireStoreScreenToggle(store, *openStore);
}

}  // namespace

void RegisterGameScenes(engine::Runtime& rt, const GameContent& content) {
  const GameContent* shared = &content;
  rt.scenes().Register({kConsentBuildIndex, kConsentScene, BuildConsentScene});
  rt.scenes().Register({kMainMenuBuildIndex, kMainMenuScene, [shared](engine::Runtime& r) { BuildMainMenu(r, *shared); }});
  rt.scenes().Register({kGamePlayBuildIndex, kGamePlayScene, [shared](engine::Runtime& r) { BuildGamePlayScene(r, *shared); }});
  rt.scenes().Register({kHeroBuildIndex, kHeroScene, BuildHeroScene});
}

void BuildPersistentManagers(engine::Runtime& rt, const GameContent& content, const DeploymentSettings& settings) {
  engine::AdSettings ads;
  ads.rewardedVideoAvailable = settings.rewardedVideoAvailable;
  rt.AddSystem(std::make_unique<engine::LocalAdService>(rt, ads));
  rt.Build([&] {
    engine::SceneObject* managers = rt.CreateObject("Managers");
    auto* data = managers->AddComponent<DataManager>();
    data->allStaticData = &content.staticData;
    data->totalLevel = static_cast<int>(content.levels.size());

    engine::SceneObject* soundObject = rt.CreateObject("SoundManager");
    auto* sound = soundObject->AddComponent<SoundManager>();
    auto* music = soundObject->AddComponent<engine::AudioSource>();
    music->loop = true;
    music->playOnCreation = false;
    sound->gamePlayAudioSource = music;
    engine::SceneObject* clickObject = rt.CreateObject("UiEffects", soundObject);
    auto* click = clickObject->AddComponent<engine::AudioSource>();
    click->playOnCreation = false;
    click->clip = engine::SynthesizedClip("click");
    sound->uiEffectSounds = click;
    sound->enemyKilledAudioClip = engine::SynthesizedClip("kill");
    sound->mmSound = engine::SynthesizedClip("music_menu");
    sound->gpSound = engine::SynthesizedClip("music_gameplay");
  });
}

}  // namespace scenes
