// The bullet-camera rig: a camera (off until a finishing shot) with a brain
// that shows the live one of five virtual cameras, a timeline player on real
// time with the two bullet-camera timelines of content/resources/Timeline/BulletCamera/.
#pragma once

#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"

class CameraFollowBullet;

namespace scenes {

// Throws engine::ContentError when the timelines are missing or bad.
CameraFollowBullet* BuildBulletCameraRig(engine::Runtime& rt, const std::vector<engine::Camera*>& mainCameras);

}  // namespace scenes
