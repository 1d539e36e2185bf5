/*
 * Rewrites the camera's target every frame, so boarding or leaving a vehicle needs no event to
 * take effect.
 */
#include "weapons/player_tracker.h"

void PlayerTracker::OnFrame() {
  engine::CameraTarget* cam = camTarget.get();
  engine::VehicleRider* player = playerController.get();
  if (!cam || !player) return;
  engine::VehicleMotor* vehicle = player->insideVehicle() ? player->vehicle() : nullptr;
  cam->target = vehicle ? &vehicle->object() : &player->object();
}
