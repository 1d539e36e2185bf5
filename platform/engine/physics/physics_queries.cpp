// Ray casts, line casts and sphere overlaps. Bullet's broadphase tree finds the
// candidates; the exact shape tests of collider_geometry decide.
#include <algorithm>
#include <cmath>

#include "platform/engine/physics/collider_geometry.h"
#include "platform/engine/physics/physics_bullet.h"

namespace engine {
namespace {
// Rays longer than this are cut to it.
constexpr float kLongestRay = 1e6f;

// Where the ray enters the box, 0 when it starts inside; infinity when it misses.
float EntryDistance(const btVector3& origin, const btVector3& inverse, const btDbvtVolume& box, float limit) {
  // Starting at 0 drops boxes wholly behind the origin, and capping `leave` at `limit` drops those
  // beyond it. With origin 0, direction +x and a box from 4 to 6, a limit of 10 gives 4, while a
  // limit of 3 leaves 4 > 3, a miss.
  float enter = 0.f, leave = limit;
  for (int i = 0; i < 3; ++i) {
    float t1 = (box.Mins()[i] - origin[i]) * inverse[i];
    float t2 = (box.Maxs()[i] - origin[i]) * inverse[i];
    // A zero direction component has an infinite inverse. Off the boundary this needs no special
    // case: between the planes it yields minus and plus infinity, which narrow nothing, and
    // outside them two infinities of one sign, which fail the test below. On a plane, 0 times
    // infinity is NaN.
    if (std::isnan(t1) || std::isnan(t2)) {  // parallel to the slab and on its boundary
      if (origin[i] < box.Mins()[i] || origin[i] > box.Maxs()[i]) return kInfiniteDistance;
      continue;
    }
    // A negative direction meets the max plane first: from 10 going -x, a box from 4 to 6 gives 6
    // and 4.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return kInfiniteDistance;
  }
  return enter;
}

// Gathers the actors whose bounds meet the query box. An actor has one collision object, so it is
// listed once however many parts it has.
struct CandidateCollector : btBroadphaseAabbCallback {
  std::vector<const BodyActor*> actors;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const auto* actor = static_cast<const BodyActor*>(object->getUserPointer())) actors.push_back(actor);
    return true;
  }
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers) {
  return CastRay(ray, maxDistance, mask, triggers, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::RaycastIgnoring(const SceneObject& ignored, const Ray& ray, float maxDistance,
                                                        LayerMask mask, TriggerQuery triggers) {
  return CastRay(ray, maxDistance, mask, triggers, &ignored);
}

// The direction may have any non-zero length; it is normalised here, so distances are in world
// units.
std::optional<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, LayerMask mask,
                                                TriggerQuery triggers, const SceneObject* ignored) {
  PhysicsWorldImpl& w = *impl_;
  const float length = glm::length(ray.direction);
  // Written as a negated comparison so that a NaN distance is refused too; 0 is allowed.
  if (length < 1e-9f || !(maxDistance >= 0.f) || mask == kNoLayers) return std::nullopt;
  // Both calls must come before the walk: Sync can move, rebuild or reattach actors, and balancing
  // can rebuild tree nodes, which would leave stacked pointers dangling.
  w.Sync();
  w.KeepBroadphaseBalanced();
  const Vec3 direction = ray.direction / length;
  const bool hitTriggers = w.HitTriggers(triggers);
  const btVector3 origin = ToBullet(ray.origin);
  const btVector3 inverse(1.f / direction.x, 1.f / direction.y, 1.f / direction.z);

  // Both the length limit and the nearest hit so far; it only shrinks, and carries over from one
  // tree to the next.
  float best = std::min(maxDistance, kLongestRay);
  std::optional<RaycastHit> result;
  // Nearest-first through both of the broadphase's trees, skipping any node
  // that starts beyond the nearest hit so far.
  std::vector<const btDbvtNode*>& stack = w.rayStack;
  // The stack belongs to the world and keeps its capacity between casts, so a cast must not start
  // inside another's walk.
  stack.clear();
  for (const btDbvt& tree : w.broadphase.m_sets) {
    if (tree.m_root) stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      // Tested again on popping because `best` may have shrunk since the push: a node entered at 7
      // is dropped once something is hit at 5.
      if (EntryDistance(origin, inverse, node->volume, best) > best) continue;
      if (node->isinternal()) {
        const float near0 = EntryDistance(origin, inverse, node->childs[0]->volume, best);
        const float near1 = EntryDistance(origin, inverse, node->childs[1]->volume, best);
        const bool firstIsNearer = near0 <= near1;
        // The farther child goes in first so that the nearer is popped next.
        stack.push_back(node->childs[firstIsNearer ? 1 : 0]);
        stack.push_back(node->childs[firstIsNearer ? 0 : 1]);
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const auto* actor = static_cast<const BodyActor*>(object->getUserPointer());
      // Judged by the actor's owner, so a body is skipped or kept with all its parts.
      if (!actor || (ignored && PhysicsWorldImpl::IsWithin(*actor, *ignored))) continue;
      for (const ColliderPart* part : actor->parts) {
        if (!w.Accepts(*part, mask, hitTriggers)) continue;
        const auto hit = IntersectRay(part->shape, w.PartPose(*part), ray.origin, direction, best);
        // A first hit exactly at the limit counts; later ones must be strictly nearer, so the
        // first found wins a tie.
        if (!hit || (result && hit->distance >= best)) continue;
        best = hit->distance;
        result = RaycastHit{part->collider, part->attachedBody, ray.origin + direction * hit->distance, hit->normal,
                            hit->distance};
      }
    }
  }
  return result;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, LayerMask mask,
                                                 TriggerQuery triggers) {
  const Vec3 span = end - start;
  const float length = glm::length(span);
  // A segment without length hits nothing, even when it lies inside a collider.
  if (length < 1e-9f) return std::nullopt;
  return Raycast({start, span / length}, length, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                   TriggerQuery triggers) {
  PhysicsWorldImpl& w = *impl_;
  std::vector<Collider*> found;
  if (!(radius >= 0.f) || mask == kNoLayers) return found;
  w.Sync();
  w.KeepBroadphaseBalanced();
  const bool hitTriggers = w.HitTriggers(triggers);
  CandidateCollector candidates;
  // The box reaches past the sphere at its corners, so candidates still need the distance test:
  // with radius 1, a point at (0.9, 0.9, 0.9) from the centre is in the box, but 2.43 > 1 rejects
  // it.
  w.broadphase.aabbTest(ToBullet(centre - Vec3(radius)), ToBullet(centre + Vec3(radius)), candidates);
  std::vector<const ColliderPart*> inside;
  for (const BodyActor* actor : candidates.actors)
    for (const ColliderPart* part : actor->parts) {
      if (!w.Accepts(*part, mask, hitTriggers)) continue;
      const Vec3 nearest = ClosestPointOnShape(part->shape, w.PartPose(*part), centre);
      const Vec3 off = nearest - centre;
      if (glm::dot(off, off) <= radius * radius) inside.push_back(part);
    }
  // Tree order shifts with balancing and movement; sorting by the number given in AddCollider
  // returns colliders in the order they were added.
  std::sort(inside.begin(), inside.end(), [](const ColliderPart* a, const ColliderPart* b) { return a->order < b->order; });
  found.reserve(inside.size());
  for (const ColliderPart* part : inside) found.push_back(part->collider);
  return found;
}

}  // namespace engine
