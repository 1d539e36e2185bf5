// The player's rig: the body with the first-person controller, the gun handler
// and the sniper controls; the camera holder as its first child with the main
// camera; one rifle per gun record under the camera, each with its gun-view
// camera, muzzle and the slow-motion bullet template.
#pragma once

#include <string>
#include <vector>

#include "core/static_data.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"
#include "scenes/gameplay_hud.h"

class FPSInputController;
class Gun;

namespace scenes {

// The layer of the rifle models: drawn by the gun-view cameras only.
inline constexpr int kGunLayer = 8;
// A held rifle is the shared gun model at this share of its size, turned to point along the view.
inline constexpr float kHeldModelScale = 0.55f;

struct PlayerRig {
  engine::SceneObject* player = nullptr;
  engine::Camera* mainCamera = nullptr;
  FPSInputController* input = nullptr;
  std::vector<Gun*> guns;
  std::vector<engine::Camera*> gunCameras;
};

// A camera that draws only the rifle layer over the world, on a new object under `parent`.
engine::Camera* NewGunViewCamera(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent);

PlayerRig BuildPlayerRig(engine::Runtime& rt, const std::vector<GunsData>& guns, const GameplayHud& hud);

}  // namespace scenes
