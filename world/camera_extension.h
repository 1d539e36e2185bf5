// The circle fade of a camera (camera_circle_fade.h): opening it from closed
// to fully open or closing it, over a duration on scaled time.
#pragma once

#include "platform/engine/objects/routine.h"
#include "platform/engine/render/camera.h"
#include "world/easing.h"

class CameraCircleFade;

struct CameraExtension {
  static constexpr float kOpenRadius = 1.2f;

  // The camera's fade, added to the camera's object when it has none.
  static CameraCircleFade& camFade(engine::Camera& camera);
  // Radius 0 to 1.2.
  static engine::RoutineHandle FadeIn(engine::Camera& camera, float duration, Easing::Type easing);
  // Radius 1.2 to 0.
  static engine::RoutineHandle FadeOut(engine::Camera& camera, float duration, Easing::Type easing);
};
