// CameraFollowBullet: the bullet-camera rig of a gameplay scene. Its own camera
// (disabled until a finishing shot) shows the live virtual camera; the bullet
// points the virtual cameras at itself and plays the rig's timeline.
#pragma once

#include <memory>
#include <vector>

#include "core/singleton_base.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/timeline/timeline.h"
#include "platform/virtual_camera.h"

class CameraFollowBullet : public engine::Component {
 public:
  std::shared_ptr<const engine::TimelineAsset> cameraLevel1PlayableAssest;
  std::shared_ptr<const engine::TimelineAsset> otherLevelsPlayableAssest;
  engine::Ref<engine::TimelinePlayer> playableDirector;
  std::vector<engine::Ref<engine::VirtualCamera>> virtualCamera;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::VirtualCamera> virtialCameraForSecondBullet;
  engine::Vec3 startPosition{0.f};
  engine::Vec3 startRotation{0.f};
  std::vector<engine::Ref<engine::Camera>> cameras;
  engine::Ref<engine::SceneObject> bulletEffect;

  // The scene's rig, whether its object is active or not; null when there is none.
  static CameraFollowBullet* Find(engine::Runtime& runtime);

  void ResetAll();
  void PlayTime(std::shared_ptr<const engine::TimelineAsset> ignored = nullptr);
  // The rig's own camera, the bullet camera.
  engine::Camera* bulletCamera() const { return GetComponent<engine::Camera>(); }

 protected:
  void OnStart() override;
};
