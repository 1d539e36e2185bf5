/*
 * Walks an object along points taken from a path's live children. SetPath and StartFollowing reset
 * the progress, OnFrame spends each frame's travel distance along the legs, and Complete ends the
 * walk. The animation component reads the follower's state in the late frame and passes its speed
 * to the animator.
 */
#include "platform/path_follower.h"

#include <algorithm>

#include "platform/engine/animation/animator.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

SceneObject* WaypointPath::AddPoint(const Vec3& worldPosition) {
  // The name takes the child count before the new object is added, so an empty path starts at
  // "Point 0".
  SceneObject* point = runtime().CreateObject("Point " + std::to_string(transform().childCount()), &object());
  point->transform().SetPosition(worldPosition);
  return point;
}

std::vector<Vec3> WaypointPath::Points() const {
  std::vector<Vec3> points;
  for (const auto& child : object().children())
    if (!child->destroyed()) points.push_back(child->transform().position());
  return points;
}

float WaypointPath::Length() const {
  const std::vector<Vec3> points = Points();
  float length = 0.f;
  for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
  return length;
}

void PathFollower::SetPath(WaypointPath* path) {
  path_ = path;
  if (!path) {
    Stop();
    return;
  }
  StartFollowing();
}

void PathFollower::StartFollowing() {
  WaypointPath* path = path_.get();
  if (!path) {
    Log::Warning("PathFollower: no path to follow on " + object().name());
    return;
  }
  const std::vector<Vec3> points = path->Points();
  if (points.empty()) {
    Log::Warning("PathFollower: the path " + path->object().name() + " has no points");
    following_ = false;
    return;
  }
  following_ = true;
  paused_ = false;
  next_ = 0;
  if (!moveToPath) {
    transform().SetPosition(points.front());
    // The object already stands on point 0, so it heads for point 1. On a path with a single point
    // the next moving frame completes at once.
    next_ = 1;
  }
}

void PathFollower::Stop() {
  following_ = false;
  paused_ = false;
}

void PathFollower::Pause() {
  if (following_) paused_ = true;
}

void PathFollower::Resume() { paused_ = false; }

void PathFollower::Complete() {
  // The state is cleared before listeners run, so one of them can start a new walk without it
  // being stopped afterwards.
  following_ = false;
  paused_ = false;
  pathCompleted.Invoke();
}

float PathFollower::remainingLength() const {
  const WaypointPath* path = path_.get();
  if (!following_ || !path) return 0.f;
  const std::vector<Vec3> points = path->Points();
  float length = 0.f;
  Vec3 from = transform().position();
  for (size_t i = static_cast<size_t>(std::max(next_, 0)); i < points.size(); ++i) {
    length += glm::length(points[i] - from);
    from = points[i];
  }
  return length;
}

void PathFollower::OnFrame() {
  if (!isMoving() || isHeld()) return;
  WaypointPath* path = path_.get();
  if (!path) {
    Stop();
    return;
  }
  const std::vector<Vec3> points = path->Points();
  // Metres this frame may cover; a negative speed counts as zero. At speed 2 and 0.5 s the budget
  // is 1 m: with the next point 0.4 m away, the follower passes it and spends 0.6 m on the
  // following leg, so corners cost no distance.
  float budget = std::max(speed, 0.f) * runtime().time().deltaTime();
  Vec3 position = transform().position();
  Vec3 heading{0.f};
  while (next_ < static_cast<int>(points.size())) {
    const Vec3 to = points[static_cast<size_t>(next_)] - position;
    const float distance = glm::length(to);
    // Coinciding points give no direction, so the heading of the previous leg is kept and nothing
    // is divided by zero.
    if (distance > 1e-6f) heading = to / distance;
    if (distance > budget) {
      position += heading * budget;
      budget = 0.f;
      break;
    }
    position = points[static_cast<size_t>(next_)];
    budget -= distance;
    ++next_;
  }
  transform().SetPosition(position);
  // Dropping the height keeps the object upright on slopes; a vertical or zero heading leaves its
  // rotation unchanged.
  const Vec3 flat{heading.x, 0.f, heading.z};
  if (turnToPath && glm::length(flat) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(flat)));
  // Comes last so that listeners find the object already at its final position.
  if (next_ >= static_cast<int>(points.size())) Complete();
}

void PathFollowerAnimation::OnLateFrame() {
  PathFollower* follower = follower_.get();
  if (!follower) follower_ = follower = GetComponent<PathFollower>();
  Animator* animator = animator_.get();
  // An inactive animator is looked up again too, so a switch to another model under this object is
  // picked up.
  if (!animator || !animator->object().activeInHierarchy()) animator_ = animator = GetComponentInChildren<Animator>();
  if (!follower || !animator) return;
  animator->SetFloat(speedParameter, follower->isMoving() && !follower->isHeld() ? follower->speed : 0.f);
}

}  // namespace engine
