// The gameplay scene's cut-scene pieces: the CutSceneManager with its camera
// (a brain showing the live virtual camera) and timeline player, the screen
// fader and caption the timelines bind to by name ("CutSceneFader",
// "CutSceneCaption"), and per level what its cut scenes act on: shot cameras,
// walkers on a navigation area, the path a character sets off on at the start
// and the cut scene that interrupts play.
#pragma once

#include "core/game_content.h"
#include "platform/engine/objects/event.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"

class GameManager;

namespace scenes {

struct CutSceneRig {
  engine::Camera* camera = nullptr;
};

// Builds the manager, its camera and the cut-scene canvas; gives the game
// manager its virtual-camera rig and cut-scene captions.
CutSceneRig BuildCutSceneRig(engine::Runtime& rt, GameManager& gm);

// Adds the level's cut-scene objects below its root. `player` is the player
// object, `gamePlay` the root of what play shows and a cut scene hides; the
// in-play cut scene is armed when `playBegins` is raised.
void BuildLevelCutScenes(engine::Runtime& rt, const LevelCutScenesContent& content, engine::SceneObject& root,
                         const CutSceneRig& rig, engine::SceneObject* player, engine::SceneObject* gamePlay,
                         engine::Event<>& playBegins);

}  // namespace scenes
