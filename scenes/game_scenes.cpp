#include "scenes/game_scenes.h"

#include "core/data_manager.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "platform/engine/audio/audio_synth.h"
#include "scenes/consent_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/hero_scene.h"
#include "scenes/main_menu_scene.h"

namespace scenes {

void RegisterGameScenes(engine::Runtime& rt, const GameContent& content) {
  const GameContent* shared = &content;
  rt.scenes().Register({kConsentBuildIndex, kConsentScene, BuildConsentScene});
  rt.scenes().Register({kMainMenuBuildIndex, kMainMenuScene, [shared](engine::Runtime& r) { BuildMainMenuScene(r, *shared); }});
  rt.scenes().Register({kGamePlayBuildIndex, kGamePlayScene, [shared](engine::Runtime& r) { BuildGamePlayScene(r, *shared); }});
  rt.scenes().Register({kHeroBuildIndex, kHeroScene, [shared](engine::Runtime& r) { BuildHeroScene(r, shared->staticData.gunData); }});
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
