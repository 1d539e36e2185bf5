#include "scenes/game_scenes.h"

#include "core/data_manager.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "platform/no_ad_service.h"
#include "platform/captions.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/tween/tween_system.h"
#include "scenes/consent_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/hero_scene.h"
#include "scenes/main_menu_scene.h"

namespace scenes {
namespace {

// Every scene tweens (its panels, its loading bar, the shot), so the tween
// system is made before the first scene is built rather than at the first
// tween in play. It then runs after the keyboard focus and before the
// characters' animation, as it does when play comes from the main menu.
engine::SceneBuildFunction WithTweens(engine::SceneBuildFunction build) {
  return [build = std::move(build)](engine::Runtime& r) {
    r.system<engine::TweenSystem>();
    build(r);
  };
}

}  // namespace

void RegisterGameScenes(engine::Runtime& rt, const GameContent& content) {
  const GameContent* shared = &content;
  rt.scenes().Register({kConsentBuildIndex, kConsentScene, WithTweens(BuildConsentScene)});
  rt.scenes().Register(
      {kMainMenuBuildIndex, kMainMenuScene, WithTweens([shared](engine::Runtime& r) { BuildMainMenuScene(r, *shared); })});
  rt.scenes().Register(
      {kGamePlayBuildIndex, kGamePlayScene, WithTweens([shared](engine::Runtime& r) { BuildGamePlayScene(r, *shared); })});
  rt.scenes().Register({kHeroBuildIndex, kHeroScene,
                        WithTweens([shared](engine::Runtime& r) { BuildHeroScene(r, shared->staticData.gunData); })});
}

void BuildPersistentManagers(engine::Runtime& rt, const GameContent& content, const DeploymentSettings& settings) {
  if (settings.ads == AdsMode::Local) {
    engine::AdSettings ads;
    ads.rewardedVideoAvailable = settings.rewardedVideoAvailable;
    rt.AddSystem(std::make_unique<engine::LocalAdService>(rt, ads));
  } else {
    rt.AddSystem(std::make_unique<engine::NoAdService>());
  }
  // Made with the managers rather than at an enemy's first shot in play.
  rt.system<engine::Captions>();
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
