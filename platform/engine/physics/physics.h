// The physics world of the loaded scenes, an engine system. It holds every
// collider, body and joint that is active, steps them at each of the frame
// loop's physics steps (the step length is Time::fixedDeltaTime, which may
// change at run time), writes dynamic bodies' poses back to their objects, and
// then calls OnContact on the components of both sides of every pair of
// colliders that started touching in that step. Queries see the poses objects
// have at the moment of the query. Objects that are deactivated or destroyed
// (a scene load destroys many) leave the world at once.
//
// Sections: contacts; rays and hits; settings; the world. Rays from a camera
// through a screen point: Camera::ScreenToRay (camera.h).
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/joint.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/engine/physics/physics_layers.h"

namespace engine {

// What Component::OnContact receives, seen from the receiving side.
struct Contact {
  Collider* collider = nullptr;      // the collider struck
  PhysicsBody* body = nullptr;       // its body, if it has one
  Collider* thisCollider = nullptr;  // the receiving side's own collider
  Vec3 point{0.f};                   // where they touch
  Vec3 normal{0.f};                  // from the struck collider towards the receiving side
  // The receiving side's velocity minus the struck side's, as they were when
  // the step began (how fast they came together).
  Vec3 relativeVelocity{0.f};
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Collider* collider = nullptr;
  PhysicsBody* body = nullptr;  // the collider's attached body, if any
  Vec3 point{0.f};
  Vec3 normal{0.f};
  float distance = 0.f;
  // The object struck: the body's when the collider has one, else the collider's.
  SceneObject& object() const;
};

// Whether a query sees trigger colliders.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

struct PhysicsSettings {
  Vec3 gravity{0.f, -9.81f, 0.f};
  // Whether ray casts, line casts and overlaps see triggers by default.
  bool queriesHitTriggers = true;
  // Constraint solver passes per step; more hold joints more firmly.
  int solverIterations = 20;
  // A body slower than 0.8 m/s and 1 rad/s for this long sleeps (with all it
  // touches or is jointed to) until a push, a move or a moving body wakes it.
  float sleepSeconds = 0.5f;
};

struct PhysicsWorldImpl;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  static PhysicsWorld& Of(Runtime& runtime) { return runtime.system<PhysicsWorld>(); }

  const PhysicsSettings& settings() const;
  void SetGravity(const Vec3& gravity);
  void SetQueriesHitTriggers(bool hit);
  void SetSolverIterations(int iterations);

  // The layer collision table: colliders on two ignored layers pass through
  // each other. Objects are judged by their layer when they meet.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool IsLayerCollisionIgnored(int layerA, int layerB) const;

  // The first collider along the ray within maxDistance on the mask's layers.
  // A ray that starts inside a collider does not hit it.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                    LayerMask mask = kDefaultRaycastLayers,
                                    TriggerQuery triggers = TriggerQuery::UseGlobal);
  // As Raycast, passing through the colliders of `ignored` and of the objects
  // under it (a character probing the ground past its own bones).
  std::optional<RaycastHit> RaycastIgnoring(const SceneObject& ignored, const Ray& ray,
                                            float maxDistance = kInfiniteDistance,
                                            LayerMask mask = kDefaultRaycastLayers,
                                            TriggerQuery triggers = TriggerQuery::UseGlobal);
  // The first collider on the segment from start to end.
  std::optional<RaycastHit> Linecast(const Vec3& start, const Vec3& end, LayerMask mask = kDefaultRaycastLayers,
                                     TriggerQuery triggers = TriggerQuery::UseGlobal);
  // Every collider whose shape reaches into the sphere, in the order the
  // colliders joined the world.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, LayerMask mask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::UseGlobal);

  // Brings the world up to the objects' current poses; queries and steps do it themselves.
  void SyncTransforms();
  void OnPhysicsStep(float stepSeconds) override;
  void OnSceneLoaded() override;

  size_t colliderCount() const;
  size_t bodyCount() const;

  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::optional<RaycastHit> CastRay(const Ray& ray, float maxDistance, LayerMask mask, TriggerQuery triggers,
                                    const SceneObject* ignored);
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
