/*
 * Starts one opening fade; with no camera set, nothing happens.
 */
#include "world/circle_fade_on_start.h"

#include "world/camera_extension.h"

void CircleFadeOnStart::OnStart() {
  if (camera) CameraExtension::FadeIn(*camera, duration, easing);
}
