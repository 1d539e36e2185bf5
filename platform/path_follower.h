// Waypoint paths and the component that walks an object along one.
//
// A WaypointPath is the ordered list of its child objects' world positions,
// read afresh every frame (moving a point moves the path). A PathFollower
// moves its own object along a path at `speed` metres per second of scaled
// time, in OnFrame, turning it to face the way it goes (about the vertical
// only). Setting a path starts it: with moveToPath the object first walks from
// where it stands to the path's first point, otherwise it is put there at
// once. At the last point the follower stops and raises pathCompleted once.
// Pause holds it until Resume; Stop ends the walk (Resume then does nothing).
// While holdWhile answers true the follower keeps its place too, whatever
// Pause and Resume say (the game holds a walk whose end is one of its rules
// while the player cannot act).
//
// PathFollowerAnimation, on the same object, tells the animator how fast the
// follower walks (0 while stopped or paused) through a float parameter;
// disabled, it leaves the animator alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/event.h"

namespace engine {

class WaypointPath : public Component {
 public:
  // Adds a point at a world position, as a child object named "Point <n>".
  SceneObject* AddPoint(const Vec3& worldPosition);
  std::vector<Vec3> Points() const;
  // Total length from the first point to the last.
  float Length() const;
};

class Animator;

class PathFollower : public Component {
 public:
  float speed = 2.f;
  bool moveToPath = false;
  bool turnToPath = true;
  Event<> pathCompleted;
  std::function<bool()> holdWhile;

  // Follows `path` from its start (nullptr stops).
  void SetPath(WaypointPath* path);
  WaypointPath* path() const { return path_.get(); }
  // Follows the current path again from its start.
  void StartFollowing();
  void Stop();
  void Pause();
  void Resume();
  void ChangeSpeed(float metresPerSecond) { speed = metresPerSecond; }

  bool isFollowing() const { return following_; }
  bool isPaused() const { return following_ && paused_; }
  // Walking now: following and not paused.
  bool isMoving() const { return following_ && !paused_; }
  // Index of the point the follower heads for.
  int nextPoint() const { return next_; }
  // Held by holdWhile now.
  bool isHeld() const { return holdWhile && holdWhile(); }
  // Metres still to walk: to the next point and on to the last; 0 when not following.
  float remainingLength() const;

  void OnFrame() override;

 private:
  void Complete();

  Ref<WaypointPath> path_;
  int next_ = 0;
  bool following_ = false;
  bool paused_ = false;
};

class PathFollowerAnimation : public Component {
 public:
  std::string speedParameter = "Speed";
  void OnLateFrame() override;

 private:
  // The follower and the animator under it, looked up again only once either is gone or inactive.
  Ref<PathFollower> follower_;
  Ref<Animator> animator_;
};

}  // namespace engine
