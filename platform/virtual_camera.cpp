/*
 * Chooses the live virtual camera and carries its pose to the brains, either at once or through a
 * blend. Cameras and brains join the rig system when activated and leave it when deactivated.
 * After the late frame the system drops dead references and updates its active brains; a brain
 * asks for the live camera, has it compute its pose, and writes the result to its own Transform.
 * Stamps come from one counter in the system, so they order activations and priority changes
 * across cameras.
 */
#include "platform/virtual_camera.h"

#include <algorithm>

namespace engine {

// VirtualCamera ------------------------------------------------------------------

void VirtualCamera::SetPriority(int priority) {
  priority_ = priority;
  // A fresh stamp is taken even when the priority stays the same, so setting it again wins ties.
  // Without a rig system the old stamp stays; activation gives a new one later.
  if (auto* rig = runtime().findSystem<CameraRigSystem>()) stamp_ = rig->NextStamp();
}

void VirtualCamera::OnActivate() {
  CameraRigSystem& rig = runtime().system<CameraRigSystem>();
  stamp_ = rig.NextStamp();
  rig.Add(*this);
}

// Uses findSystem where activation uses system, and does nothing when there is no rig to leave.
void VirtualCamera::OnDeactivate() {
  if (auto* rig = runtime().findSystem<CameraRigSystem>()) rig->Remove(*this);
}

CameraPose VirtualCamera::UpdatePose() {
  Transform& own = transform();
  if (SceneObject* target = follow.get()) {
    const Transform& t = target->transform();
    own.SetPosition(t.position() + (offsetInTargetFrame ? t.rotation() * followOffset : followOffset));
  }
  // The position must be set first, since the direction to the target is taken from where this
  // object now stands.
  if (SceneObject* target = lookAt.get()) own.LookAt(target->transform().position() + lookAtOffset);
  return {own.position(), own.rotation(), fieldOfView};
}

// CameraBrain --------------------------------------------------------------------

void CameraBrain::OnActivate() { runtime().system<CameraRigSystem>().Add(*this); }

void CameraBrain::OnDeactivate() {
  if (auto* rig = runtime().findSystem<CameraRigSystem>()) rig->Remove(*this);
}

void CameraBrain::UpdateView() {
  auto* rig = runtime().findSystem<CameraRigSystem>();
  VirtualCamera* live = rig ? rig->LiveCamera() : nullptr;
  // The view stays where it was. Forgetting the live camera makes the next one cut in rather than
  // blend.
  if (!live) {
    live_.reset();
    blendLeft_ = 0.f;
    return;
  }
  Transform& own = transform();
  if (live != live_.get()) {
    // A blend starts from wherever the view is now, even in the middle of another blend.
    if (live_ && blendSeconds > 0.f) {
      blendFrom_ = {own.position(), own.rotation(), fieldOfView};
      blendLeft_ = blendSeconds;
    } else {
      blendLeft_ = 0.f;
    }
    live_ = live;
  }
  const CameraPose target = live->UpdatePose();
  CameraPose view = target;
  if (blendLeft_ > 0.f) {
    const Time& time = runtime().time();
    // The delta comes off in the frame the blend starts, so that frame already moves. With
    // blendSeconds 0.25 and a 0.05 s frame, 0.2 s is left, k is 0.2 and s is 0.104.
    blendLeft_ = std::max(0.f, blendLeft_ - (blendOnScaledTime ? time.scaledDelta : time.unscaledDeltaTime));
    const float k = 1.f - blendLeft_ / blendSeconds;
    const float s = k * k * (3.f - 2.f * k);
    // The target pose is computed anew each frame, so a blend towards a moving camera still ends
    // exactly on it when s reaches 1.
    view.position = blendFrom_.position + (target.position - blendFrom_.position) * s;
    view.rotation = Slerp(blendFrom_.rotation, target.rotation, s);
    view.fieldOfView = blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * s;
  }
  own.SetPositionAndRotation(view.position, view.rotation);
  // Besides feeding the camera, this value is the starting field of view of the next blend.
  fieldOfView = view.fieldOfView;
}

// CameraRigSystem ----------------------------------------------------------------

void CameraRigSystem::Add(VirtualCamera& camera) {
  // A camera that is already listed is not added a second time.
  if (std::none_of(cameras_.begin(), cameras_.end(), [&](const Ref<VirtualCamera>& c) { return c.get() == &camera; }))
    cameras_.emplace_back(&camera);
}
void CameraRigSystem::Remove(VirtualCamera& camera) {
  std::erase_if(cameras_, [&](const Ref<VirtualCamera>& c) { return c.get() == &camera; });
}
void CameraRigSystem::Add(CameraBrain& brain) {
  if (!brains_.Contains(brain)) brains_.Add(brain);
}
void CameraRigSystem::Remove(CameraBrain& brain) {
  brains_.Remove(brain);
}

VirtualCamera* CameraRigSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // The stamp decides only between equal priorities: 10 with stamp 7 beats 10 with stamp 3, but
    // loses to 11 with stamp 1.
    if (!best || c->priority() > best->priority() || (c->priority() == best->priority() && c->stamp() > best->stamp()))
      best = c;
  }
  return best;
}

void CameraRigSystem::OnAfterLateFrame() {
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& c) { return !c; });
  brains_.ForEach([](CameraBrain& brain) {
    if (brain.isActiveAndEnabled()) brain.UpdateView();
  });
}

}  // namespace engine
