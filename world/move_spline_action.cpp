/*
 * Starts a walk and ties its end to the controller through a listener that removes itself. The
 * action keeps no state: everything the callback needs travels with it, as handles to the
 * controller and the follower and a shared listener id.
 */
#include "world/move_spline_action.h"

#include <memory>

#include "platform/engine/base/log.h"
#include "world/state_controller.h"

void MoveSplineAction::DoAction(StateController& controller) {
  engine::PathFollower* follower = controller.pathFollower.get();
  engine::WaypointPath* path = controller.wayPointsReference.empty() ? nullptr : controller.wayPointsReference.front().get();
  if (!follower || !path) {
    engine::Log::Error("MoveSplineAction on " + controller.object().name() + ": no path follower or no waypoint path");
    return;
  }
  // Without this, each repeated call would restart the walk and add another listener.
  if (follower->isFollowing() && follower->path() == path) return;
  follower->moveToPath = true;
  follower->SetPath(path);
  // The id is known only after AddListener returns, so the callback holds a shared slot that is
  // filled in afterwards.
  auto listener = std::make_shared<engine::ListenerId>(0);
  engine::Ref<StateController> owner(&controller);
  engine::Ref<engine::PathFollower> walker(follower);
  *listener = follower->pathCompleted.AddListener([owner, walker, listener] {
    if (walker) walker->pathCompleted.RemoveListener(*listener);
    if (owner) owner->OnActionComplete();
  });
}
