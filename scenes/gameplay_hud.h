// The gameplay scene's canvas: the aim overlays, the HUD (zoom slider, fire
// button, zoom ring and labels, coins, pause) and the result panels with their
// handlers, wired to GamePlayUIHandler.
#pragma once

#include "platform/engine/audio/audio.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui.h"

class GamePlayUIHandler;

namespace scenes {

struct GameplayHud {
  GamePlayUIHandler* handler = nullptr;
  engine::Slider* zoomSlider = nullptr;
  engine::Label* zoomLabel = nullptr;
  engine::Label* distanceLabel = nullptr;
  engine::Image* scope = nullptr;
  engine::Image* crosshair = nullptr;
  engine::SceneObject* zoomRing = nullptr;
  engine::AudioSource* zoomRingSound = nullptr;
  engine::SceneObject* touchRig = nullptr;
  engine::SceneObject* fireButton = nullptr;
};

GameplayHud BuildGameplayHud(engine::Runtime& rt);

}  // namespace scenes
