/*
 * Builds what cut scenes act on, in two stages. BuildCutSceneRig makes the pieces shared by all
 * levels: one camera with its brain, a timeline player, a manager, and a canvas with fader and
 * caption. BuildLevelCutScenes then adds a level's own objects under its root, finding characters
 * by name, so it has to run after the level's characters are built. The rig's camera is the link
 * between the stages: the manager and an in-play cut scene both hold it. An in-play cut scene
 * stays inactive until the caller's event is raised.
 */
#include "scenes/cut_scene_rig.h"

#include "core/game_manager.h"
#include "platform/engine/physics/navigation.h"
#include "platform/engine/timeline/timeline.h"
#include "platform/navigation_track_target.h"
#include "platform/path_follower.h"
#include "platform/virtual_camera.h"
#include "scenes/ui_factory.h"
#include "world/cut_scene_manager.h"
#include "world/level2_cut_scene.h"
#include "world/level3_cut_scene.h"
#include "world/mission2_enemy_behaviour.h"

namespace scenes {

namespace {

// Below every bullet-camera shot: a cut-scene camera is live only while a
// timeline's camera-shot clip raises it.
constexpr int kIdleShotPriority = 0;

// Gives null when the root has no such child; callers then leave that character without its
// cut-scene part.
engine::SceneObject* Character(engine::SceneObject& root, const std::string& name) {
  engine::Transform* found = root.transform().Find(name);
  return found ? &found->object() : nullptr;
}

void AddShotCamera(engine::Runtime& rt, engine::SceneObject& root, const CutSceneCameraContent& content) {
  engine::SceneObject* shot = rt.CreateObject(content.name, &root);
  shot->transform().SetPosition(content.position);
  // The camera aims at an object and not at a point, so the look-at position gets an object of its
  // own, named after the shot: "Door" would give "DoorTarget".
  engine::SceneObject* target = rt.CreateObject(content.name + "Target", &root);
  target->transform().SetPosition(content.lookAt);
  auto* camera = shot->AddComponent<engine::VirtualCamera>();
  camera->lookAt = target;
  camera->fieldOfView = content.fieldOfView;
  camera->SetPriority(kIdleShotPriority);
}

void AddWalker(engine::Runtime& rt, engine::SceneObject& root, const CutSceneWalkerContent& content) {
  engine::SceneObject* character = Character(root, content.character);
  if (!character) return;  // the loader checked the name
  // The area belongs to the level root and not to the character, so it stays where it is while the
  // character walks across it.
  engine::SceneObject* area = rt.CreateObject(content.character + "WalkArea", &root);
  auto* walkable = area->AddComponent<engine::NavigationArea>();
  walkable->center = content.areaCenter;
  walkable->size = content.areaSize;
  // The agent supplies the walking speed and is added before the component that tracks a target.
  // No target is set here.
  character->AddComponent<engine::NavigationAgent>()->speed = content.speed;
  character->AddComponent<engine::NavigationTrackTarget>();
}

void AddPathOnStart(engine::Runtime& rt, engine::SceneObject& root, const CutScenePathContent& content) {
  engine::SceneObject* character = Character(root, content.character);
  if (!character) return;
  engine::SceneObject* pathObject = rt.CreateObject(content.character + "Path", &root);
  auto* path = pathObject->AddComponent<engine::WaypointPath>();
  // Points are added in content order, which is the order of the path.
  for (const engine::Vec3& point : content.points) path->AddPoint(point);
  auto* follower = character->AddComponent<engine::PathFollower>();
  follower->speed = content.speed;
  character->AddComponent<engine::PathFollowerAnimation>();
  // The starter goes on the level root, not on the character. It is given both the follower and
  // the path, since nothing here connects those two directly; without it the character has a path
  // that its follower does not know.
  auto* start = root.AddComponent<Level3CutScene>();
  start->spline = follower;
  start->pathManger = path;
}

void AddInPlayCutScene(engine::Runtime& rt, const LevelCutScenesContent& content, engine::SceneObject& root,
                       const CutSceneRig& rig, engine::SceneObject* player, engine::SceneObject* gamePlay,
                       engine::Event<>& playBegins) {
  // Dereferenced without a test: call this only when `content.inPlay` is set. `cutSceneNo` is
  // likewise used as it stands to index `timelines`, so it has to be a valid, zero-based position
  // there.
  const InPlayCutSceneContent& inPlay = *content.inPlay;
  engine::SceneObject* holder = rt.CreateObject("InPlayCutScene", &root);
  auto* director = holder->AddComponent<engine::TimelinePlayer>();
  director->SetAsset(content.timelines[inPlay.cutSceneNo]);
  // The timeline's signals reach this level's holder, whatever other level holds one.
  director->Bind(holder->name(), holder);
  // Kept inactive and handed over as `cutScene`, the counterpart of `gamePlay`: one root for what
  // the cut scene shows, the other for what it hides.
  engine::SceneObject* cutSceneRoot = rt.CreateObject("CutSceneObjects", &root);
  cutSceneRoot->SetActive(false);
  auto* cutScene = holder->AddComponent<Level2CutScene>();
  cutScene->delay = inPlay.delay;
  cutScene->timeOfcutscene = inPlay.timeOfcutscene;
  cutScene->cam = rig.camera;
  cutScene->inputController = player;
  cutScene->directior = director;
  cutScene->gamePlay = gamePlay;
  cutScene->cutScene = cutSceneRoot;
  // The enemies are collected once, here, so Mission2EnemyBehaviour has to be on the characters
  // before this runs; one added later would not be in the list.
  for (Mission2EnemyBehaviour* enemy : root.GetComponentsInChildren<Mission2EnemyBehaviour>(true))
    cutScene->enemyBehaviour.emplace_back(enemy);
  // Armed when play begins, so that the cut scene never covers the objective panel.
  holder->SetActive(false);
  // The event belongs to the caller and can be raised after this level's holder is gone; the
  // listener then does nothing.
  engine::Ref<engine::SceneObject> armed(holder);
  playBegins.AddListener([armed] {
    if (armed) armed->SetActive(true);
  });
}

}  // namespace

CutSceneRig BuildCutSceneRig(engine::Runtime& rt, GameManager& gm) {
  CutSceneRig rig;
  engine::SceneObject* managerObject = rt.CreateObject("CutSceneManager");
  rig.camera = managerObject->AddComponent<engine::Camera>();
  rig.camera->depth = 4.f;  // over the player's cameras, under the bullet camera
  // Off from the start, so that it does not draw over the player's cameras before a cut scene
  // needs it.
  rig.camera->SetEnabled(false);
  auto* brain = managerObject->AddComponent<engine::CameraBrain>();
  brain->blendSeconds = 0.6f;
  // Camera, brain, timeline player and manager share one object, and that object is what the game
  // manager receives as its virtual-camera rig.
  managerObject->AddComponent<engine::TimelinePlayer>();
  managerObject->AddComponent<CutSceneManager>()->cam = rig.camera;
  gm.virtualCameraRig = managerObject;

  engine::SceneObject* canvas = NewCanvas(rt, "CutSceneCanvas", 1);
  // Stretched over the whole screen, so a fade covers it at every shape.
  engine::Image* fader = NewFullRect(rt, "CutSceneFader", canvas)->AddComponent<engine::Image>();
  // Black with zero alpha: the image covers the screen from the start but is invisible until its
  // alpha is raised.
  fader->color = {0.f, 0.f, 0.f, 0.f};
  // Without this the invisible full-screen image would take presses meant for the controls beneath
  // it.
  fader->raycastTarget = false;
  engine::Label* caption =
      NewLabel(rt, "CutSceneCaption", canvas, {{0.5f, 0.f}, {0.f, 140.f}, {1600.f, 110.f}}, "", 56.f);
  caption->color = kTextColor;
  caption->raycastTarget = false;
  // The list holds the caption's object, not its label, so the game manager can switch the caption
  // as a whole.
  gm.allCutSceneText.emplace_back(&caption->object());
  return rig;
}

void BuildLevelCutScenes(engine::Runtime& rt, const LevelCutScenesContent& content, engine::SceneObject& root,
                         const CutSceneRig& rig, engine::SceneObject* player, engine::SceneObject* gamePlay,
                         engine::Event<>& playBegins) {
  for (const CutSceneCameraContent& camera : content.cameras) AddShotCamera(rt, root, camera);
  for (const CutSceneWalkerContent& walker : content.walkers) AddWalker(rt, root, walker);
  // The path and the in-play cut scene are optional, at most one of each per level, while cameras
  // and walkers come in lists that may be empty.
  if (content.pathOnStart) AddPathOnStart(rt, root, *content.pathOnStart);
  if (content.inPlay) AddInPlayCutScene(rt, content, root, rig, player, gamePlay, playBegins);
}

}  // namespace scenes
