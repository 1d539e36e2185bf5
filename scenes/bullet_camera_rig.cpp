/*
 * Assembles one object with a disabled camera, its brain, a timeline player and
 * CameraFollowBullet, plus a child object for each entry of kShots. The shots get their offsets
 * and fields of view here, but no follow or look-at target. CameraFollowBullet receives the
 * timelines, the shots and the main cameras, and is what the caller gets back.
 */
#include "scenes/bullet_camera_rig.h"

#include <string>

#include "platform/engine/timeline/timeline.h"
#include "platform/virtual_camera.h"
#include "weapons/camera_follow_bullet.h"

namespace scenes {

namespace {

struct Shot {
  // Positive z is ahead of the followed object, so -0.35 places the camera 0.35 behind it.
  engine::Vec3 offset;  // from the followed object, in its frame
  float fieldOfView;
};

// Behind the bullet, at its side, ahead looking back, above, and the wide shot
// that turns to the victim on arrival.
constexpr Shot kShots[] = {{{0.f, 0.06f, -0.35f}, 40.f},
                           {{0.3f, 0.04f, 0.f}, 45.f},
                           {{-0.15f, 0.05f, 0.45f}, 45.f},
                           {{0.f, 0.5f, -0.2f}, 50.f},
                           {{1.5f, 0.6f, -2.5f}, 50.f}};

}  // namespace

CameraFollowBullet* BuildBulletCameraRig(engine::Runtime& rt, const GameContent& content,
                                         const std::vector<engine::Camera*>& mainCameras) {
  engine::SceneObject* rigObject = rt.CreateObject("BulletCameraRig");
  auto* camera = rigObject->AddComponent<engine::Camera>();
  camera->depth = 5.f;
  camera->nearPlane = 0.02f;
  camera->SetEnabled(false);
  auto* brain = rigObject->AddComponent<engine::CameraBrain>();
  brain->blendSeconds = 0.25f;
  auto* director = rigObject->AddComponent<engine::TimelinePlayer>();
  // The brain blends on unscaled time by default too, so slowing scaled time holds back neither
  // the shots nor the blends between them.
  director->clock = engine::TimelineClock::UnscaledTime;
  director->wrapMode = engine::TimelineWrap::Hold;
  auto* rig = rigObject->AddComponent<CameraFollowBullet>();
  rig->cameraLevel1PlayableAssest = content.bulletCameraFirstLevel;
  rig->otherLevelsPlayableAssest = content.bulletCameraOtherLevels;

  for (size_t i = 0; i < std::size(kShots); ++i) {
    const std::string name = "BulletCam" + std::to_string(i);
    engine::SceneObject* shot = rt.CreateObject(name, rigObject);
    auto* virtualCamera = shot->AddComponent<engine::VirtualCamera>();
    virtualCamera->followOffset = kShots[i].offset;
    virtualCamera->offsetInTargetFrame = true;
    virtualCamera->fieldOfView = kShots[i].fieldOfView;
    rig->virtualCamera.emplace_back(virtualCamera);
    // The player knows the shots as BulletCam0 to BulletCam4, so reordering kShots changes which
    // shot a name stands for.
    director->Bind(name, shot);
  }
  // The second bullet reuses the first shot, so the view from behind must stay first in kShots.
  rig->virtialCameraForSecondBullet = rig->virtualCamera[0];
  for (engine::Camera* main : mainCameras) rig->cameras.emplace_back(main);
  return rig;
}

}  // namespace scenes
