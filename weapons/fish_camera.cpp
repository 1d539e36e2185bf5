/*
 * Turns the camera first, then places it behind the target along the new rotation, so position and
 * view agree within a frame.
 */
#include "weapons/fish_camera.h"

#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/physics.h"

void FishCamera::OnFrame() {
  engine::SceneObject* chased = target.get();
  if (!chased) return;
  const engine::Time& time = runtime().time();
  const float dt = time.deltaTime();
  // The easing time is counted in fixed steps: 0.3 at a 0.02 s step is 0.006 s.
  const float smoothTime = smooth * time.fixedDeltaTime;
  const engine::Vec3 own = transform().eulerAngles();
  const engine::Vec3 aim = chased->transform().eulerAngles();
  // xVelocity and yVelocity carry the easing speed from frame to frame.
  const float pitch = engine::SmoothDampAngle(own.x, aim.x + Angle, xVelocity, smoothTime, dt);
  const float yaw = engine::SmoothDampAngle(own.y, aim.y, yVelocity, smoothTime, dt);
  transform().SetEulerAngles({pitch, yaw, 0.f});

  const engine::Vec3 back = transform().rotation() * engine::Vec3(0.f, 0.f, -1.f);
  const engine::Vec3 anchor = chased->transform().position() + engine::Vec3(0.f, height, 0.f);
  float reach = distance;
  // With no hit the full distance stands.
  if (const auto hit = engine::PhysicsWorld::Of(runtime()).Raycast({anchor, back}, distance, lineOfSightMask))
    reach = hit->distance;
  transform().SetPosition(anchor + back * reach);
}
