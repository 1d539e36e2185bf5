// The virtual-camera rig. VirtualCameras are poses a shot can take: each stands
// where its follow target puts it (the target's position plus followOffset,
// turned with the target when offsetInTargetFrame) or where its own Transform
// is, and faces its look-at target (plus lookAtOffset) or keeps its own
// rotation. A CameraBrain on the real camera's object shows the live virtual
// camera: the one with the highest priority among those enabled and active in
// the hierarchy (on equal priority, the one most recently activated or given
// its priority). Every frame after the late frame the rig moves each live
// virtual camera's object to its pose, then each brain copies that pose to its
// own Transform and the field of view to `fieldOfView`, which the camera reads.
// When the live camera changes, a brain with blendSeconds above 0 blends from
// where it was to the new camera over that time (smooth-step, position, rotation
// and field of view; on unscaled time unless blendOnScaledTime); else it cuts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/ref_list.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/shot_camera.h"

namespace engine {

struct CameraPose {
  Vec3 position{0.f};
  Quat rotation = IdentityRotation();
  float fieldOfView = 60.f;
};

class VirtualCamera : public ShotCamera {
 public:
  Ref<SceneObject> lookAt;
  Ref<SceneObject> follow;
  Vec3 followOffset{0.f};
  bool offsetInTargetFrame = false;
  Vec3 lookAtOffset{0.f};
  float fieldOfView = 60.f;

  int priority() const override { return priority_; }
  void SetPriority(int priority) override;
  // Moves this object to the pose the targets give and returns it.
  CameraPose UpdatePose();
  // The order in which cameras last became active or got a priority (higher is later).
  uint64_t stamp() const { return stamp_; }

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  int priority_ = 10;
  uint64_t stamp_ = 0;
};

class CameraBrain : public Component {
 public:
  float fieldOfView = 60.f;
  float blendSeconds = 0.f;
  bool blendOnScaledTime = false;

  VirtualCamera* liveCamera() const { return live_.get(); }
  bool blending() const { return blendLeft_ > 0.f; }
  // Follows the live camera now (the rig calls it once per frame).
  void UpdateView();

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  Ref<VirtualCamera> live_;
  CameraPose blendFrom_;
  float blendLeft_ = 0.f;
};

// Keeps the rig's virtual cameras and brains and updates them after the late frame.
class CameraRigSystem : public System {
 public:
  explicit CameraRigSystem(Runtime&) {}
  void OnAfterLateFrame() override;

  // The live camera: highest priority, then the latest stamp; null when none is active.
  VirtualCamera* LiveCamera() const;
  uint64_t NextStamp() { return ++stamps_; }

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

 private:
  std::vector<Ref<VirtualCamera>> cameras_;
  RefList<CameraBrain> brains_;
  uint64_t stamps_ = 0;
};

}  // namespace engine
