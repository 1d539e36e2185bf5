// The bullet-camera rig: a camera (off until a finishing shot) with a brain
// that shows the live one of five virtual cameras, a timeline player on real
// time with the two bullet-camera timelines of the content.
#pragma once

#include <vector>

#include "core/game_content.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"

class CameraFollowBullet;

namespace scenes {

CameraFollowBullet* BuildBulletCameraRig(engine::Runtime& rt, const GameContent& content,
                                         const std::vector<engine::Camera*>& mainCameras);

}  // namespace scenes
