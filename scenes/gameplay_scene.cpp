/*
 * Assembles the playable scene in one pass and hands its pieces to GameManager. The HUD comes
 * first because the guidance and the player rig take it, and the player rig in turn supplies the
 * cameras for the bullet-camera rig. The levels are then built in content order, with their
 * objects, cut scenes, lighting and settings. GameManager's list of level roots and its list of
 * level settings grow together, so one index serves both, while the settings pick a sky by its
 * index in the shared material list.
 */
#include "scenes/gameplay_scene.h"

#include "core/deployment_settings.h"
#include "core/game_manager.h"
#include "platform/engine/render/light.h"
#include "platform/engine/timeline/light_track_target.h"
#include "scenes/bullet_camera_rig.h"
#include "scenes/cut_scene_rig.h"
#include "scenes/gameplay_hud.h"
#include "scenes/level_builder.h"
#include "scenes/objective_panels.h"
#include "scenes/player_rig.h"
#include "ui/game_play_ui_handler.h"
#include "weapons/camera_follow_bullet.h"
#include "weapons/fps_input_controller.h"
#include "world/debug_script.h"
#include "world/level_lighting.h"

namespace scenes {

namespace {

engine::MaterialPtr SkyMaterial(const std::string& name, const SkyColours& colours) {
  engine::MaterialPtr material = engine::Material::Create("SkyGradient");
  material->SetName(name);
  material->SetColor("_SkyColor", colours.top);
  material->SetColor("_HorizonColor", colours.horizon);
  material->SetColor("_GroundColor", colours.ground);
  return material;
}

// The levels share one sun, so its angles, colour and intensity are kept per level in a component
// on the level's root instead of being set on the light here.
void AddLevelLighting(engine::SceneObject& levelRoot, engine::SceneObject* sun, const LevelLightContent& light) {
  auto* lighting = levelRoot.AddComponent<LevelLighting>();
  lighting->sun = sun;
  lighting->sunPitch = light.sunPitch;
  lighting->sunYaw = light.sunYaw;
  lighting->sunColor = light.sunColor;
  lighting->sunIntensity = light.sunIntensity;
  lighting->ambientSky = light.ambientSky;
  lighting->ambientGround = light.ambientGround;
}

// Joins the two sources of a level's settings: the player start and camera spawn are objects that
// BuildLevel has made, the rest are values copied from the content. The skybox copied here is an
// index into the shared skies, which the caller replaces when the level has its own sky.
GamePlayLevelsData LevelSettings(const LevelGameplayContent& g, const LevelObjects& objects) {
  GamePlayLevelsData d;
  d.playerStartPostion = objects.playerStart;
  d.totalEnemiesToDestroy = g.totalEnemiesToDestroy;
  d.cameraSpawnPostion = objects.cameraSpawn;
  d.takeAllHeadShots = g.takeAllHeadShots;
  d.minX = g.minX;
  d.maxX = g.maxX;
  d.minY = g.minY;
  d.maxY = g.maxY;
  d.hasCutSceneOnStart = g.hasCutSceneOnStart;
  d.canShowObjective = g.canShowObjective;
  d.leftSidePanel = g.leftSidePanel;
  d.canHaveSecondaryCamera = g.canHaveSecondaryCamera;
  d.skybox = g.skybox;
  d.fogColor = g.fogColor;
  d.fogDensity = g.fogDensity;
  return d;
}

}  // namespace

void BuildGamePlayScene(engine::Runtime& rt, const GameContent& content) {
  engine::SceneObject* sun = rt.CreateObject("Sun");
  sun->transform().SetEulerAngles({50.f, -30.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
  sun->AddComponent<engine::LightTrackTarget>();

  GameplayHud hud = BuildGameplayHud(rt);
  BuildGuidance(rt, hud, content.tips);
  PlayerRig rig = BuildPlayerRig(rt, content.staticData.gunData, hud);
  std::vector<engine::Camera*> mainCameras{rig.mainCamera};
  mainCameras.insert(mainCameras.end(), rig.gunCameras.begin(), rig.gunCameras.end());
  BuildBulletCameraRig(rt, content, mainCameras);

  engine::SceneObject* managerObject = rt.CreateObject("GameManager");
  auto* gm = managerObject->AddComponent<GameManager>();
  gm->Player = rig.player;
  gm->camera = &rig.mainCamera->object();
  gm->indicator = managerObject->AddComponent<engine::OffscreenIndicator>();
  gm->indicator->ShowOnlyWith(*hud.handler->gpPanel);
  // The shared skies go in first and in content order, so a skybox number from the content works
  // directly as an index into this list. Materials for single levels must stay behind them.
  for (const SkyContent& sky : content.skies) gm->material.push_back(SkyMaterial(sky.name, {sky.top, sky.horizon, sky.ground}));
  engine::SceneObject* levelFivePose = rt.CreateObject("PlayerPositionOnLevel2");
  levelFivePose->transform().SetPosition({0.f, 6.f, -2.f});
  gm->playerPositionOnLevel2 = levelFivePose;
  CutSceneRig cutScenes = BuildCutSceneRig(rt, *gm);
  for (size_t i = 0; i < content.levels.size(); ++i) {
    LevelObjects objects = BuildLevel(rt, content.levels[i], static_cast<int>(i));
    AddLevelHandler(rt, *objects.root, content.levels[i].levelHandler);
    if (i == 0)
      if (auto* input = rig.player->GetComponent<FPSInputController>()) AddLevelOneTutorial(rt, *objects.root, *input, hud);
    gm->allLevelsData.emplace_back(objects.root);
    BuildLevelCutScenes(rt, content.levels[i].cutScenes, *objects.root, cutScenes, rig.player, hud.handler->gpPanel.get(),
                        PlayBegins(content.levels[i].gameplay, *objects.root));
    const LevelGameplayContent& gameplay = content.levels[i].gameplay;
    AddLevelLighting(*objects.root, sun, gameplay.light);
    GamePlayLevelsData settings = LevelSettings(gameplay, objects);
    // A level's own sky colours make a sky material of its own, named after its skybox.
    if (gameplay.sky) {
      // The index is read before the push, so it names the slot about to be filled: with four
      // shared skies, the first such level gets 4 and the next gets 5. The content's skybox must
      // still be a valid sky index, because it supplies the name.
      settings.skybox = static_cast<int>(gm->material.size());
      gm->material.push_back(SkyMaterial(content.skies[static_cast<size_t>(gameplay.skybox)].name, *gameplay.sky));
    }
    gm->gamePlayLevelData.push_back(settings);
  }
  if (DeploymentSettings::Current().debugKeys) rt.CreateObject("DebugScript")->AddComponent<DebugScript>();
}

}  // namespace scenes
