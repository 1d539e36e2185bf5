/*
 * Runs each fade as a tween that writes the radius of the camera's fade component, which is looked
 * up or added at the start. The component carries the value on to its material in its own frame
 * step.
 */
#include "world/camera_extension.h"

#include "world/camera_circle_fade.h"
#include "world/component_extension.h"

namespace {

engine::RoutineHandle FadeRadius(engine::Camera& camera, float from, float to, float duration, Easing::Type easing) {
  CameraCircleFade& fade = CameraExtension::camFade(camera);
  // The fade owns the routine, so the reference held by the callback is to the same component the
  // tween runs on.
  return ComponentExtension::Tween(fade, from, to, duration, [&fade](float r) { fade.radius = r; }, easing);
}

}  // namespace

CameraCircleFade& CameraExtension::camFade(engine::Camera& camera) {
  if (auto* fade = camera.GetComponent<CameraCircleFade>()) return *fade;
  return *camera.object().AddComponent<CameraCircleFade>();
}

engine::RoutineHandle CameraExtension::FadeIn(engine::Camera& camera, float duration, Easing::Type easing) {
  return FadeRadius(camera, 0.f, kOpenRadius, duration, easing);
}

engine::RoutineHandle CameraExtension::FadeOut(engine::Camera& camera, float duration, Easing::Type easing) {
  return FadeRadius(camera, kOpenRadius, 0.f, duration, easing);
}
