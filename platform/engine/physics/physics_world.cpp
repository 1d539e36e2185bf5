// The physics world's set-up, its step and the contacts it reports.
#include <algorithm>

#include "platform/engine/physics/physics_bullet.h"
#include "platform/engine/physics/physics_memory.h"

namespace engine {
namespace {
// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.01f;

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

const BodyActor* ActorOf(const btCollisionObject* object) {
  return object ? static_cast<const BodyActor*>(object->getUserPointer()) : nullptr;
}

ColliderPart* PartAt(const BodyActor& actor, int childIndex) {
  if (actor.parts.empty()) return nullptr;
  if (actor.compound)
    for (ColliderPart* part : actor.parts)
      if (part->childIndex == childIndex) return part;
  return actor.parts.front();
}

btVector3 VelocityOf(const BodyActor& actor) {
  if (!actor.body) return btVector3(0, 0, 0);
  return actor.dynamic() ? actor.velocityBeforeStep : actor.rigid()->getLinearVelocity();
}

// Grows the pair cache's list and hash tables to `pairs` now, by adding pairs
// of stand-in proxies and removing them again: the cache offers no other way
// to size its tables, and growing them in play means a heap call.
void ReservePairs(btOverlappingPairCache& cache, btDispatcher& dispatcher, int pairs) {
  const btVector3 origin(0, 0, 0);
  std::vector<btBroadphaseProxy> proxies(static_cast<size_t>(pairs) + 1,
                                         btBroadphaseProxy(origin, origin, nullptr, -1, -1));
  for (size_t i = 0; i < proxies.size(); ++i) proxies[i].m_uniqueId = static_cast<int>(i) + 1;
  for (size_t i = 1; i < proxies.size(); ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
  for (size_t i = 1; i < proxies.size(); ++i) cache.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
}

// `receivers` is scratch space the caller keeps.
void Deliver(const PendingContact& pending, std::vector<Ref<Component>>& receivers) {
  Collider* own = pending.own.get();
  Collider* other = pending.other.get();
  if (!own || !other) return;
  Contact contact;
  contact.collider = other;
  contact.body = pending.otherBody.get();
  contact.thisCollider = own;
  contact.point = pending.point;
  contact.normal = pending.normal;
  contact.relativeVelocity = pending.relativeVelocity;
  receivers.clear();
  PhysicsBody* body = pending.ownBody.get();
  if (body)
    for (const auto& c : body->object().components()) receivers.emplace_back(c.get());
  if (!body || &body->object() != &own->object())
    for (const auto& c : own->object().components()) receivers.emplace_back(c.get());
  for (const Ref<Component>& ref : receivers)
    if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnContact(contact);
}
}  // namespace

// ReservedSolver ----------------------------------------------------------------------

ReservedSolver::ReservedSolver() {
  m_tmpSolverBodyPool.reserve(kBusiestStep.bodies);
  m_tmpSolverContactConstraintPool.reserve(kBusiestStep.contactPoints);
  m_tmpSolverContactFrictionConstraintPool.reserve(kBusiestStep.contactPoints);
  m_orderTmpConstraintPool.reserve(kBusiestStep.contactPoints);
  m_orderFrictionConstraintPool.reserve(kBusiestStep.contactPoints);
  m_tmpSolverNonContactConstraintPool.reserve(kBusiestStep.jointRows);
  m_orderNonContactConstraintPool.reserve(kBusiestStep.jointRows);
  m_tmpConstraintSizesPool.reserve(kBusiestStep.joints);
}

// PhysicsWorldImpl ------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(Runtime& rt) : runtime(rt) {
  layerCollides.fill(~0u);
  world.setGravity(ToBullet(settings.gravity));
  world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Bullet keeps the time to sleep in one global; every world here uses the same.
  gDeactivationTime = settings.sleepSeconds;
  // The world refreshes the bounds of what it moves; Bullet need not walk every static object.
  world.setForceUpdateAllAabbs(false);
  ReservePairs(*broadphase.getOverlappingPairCache(), dispatcher, kBusiestStep.pairs);
  // Room for what the busiest step makes that the level's load does not: a
  // ragdoll's joints are made when it falls, and each pair of compound shapes
  // that touch keeps a short list of its children's contact manifolds.
  const auto joints = static_cast<size_t>(kBusiestStep.joints);
  physics_memory::Keep(sizeof(btHingeConstraint), joints);
  physics_memory::Keep(sizeof(btConeTwistConstraint), joints);
  physics_memory::Keep(2 * sizeof(btPersistentManifold*), static_cast<size_t>(kBusiestStep.pairs));
  filter_.impl = this;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  // Room for the contacts of a busy level, so that a blast or a falling body
  // does not grow the lists in play.
  constexpr size_t kContactPairs = 256;
  touching_.reserve(kContactPairs);
  touchingNow_.reserve(kContactPairs);
  pending_.reserve(2 * kContactPairs);
  receivers_.reserve(64);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components leave the world when deactivated; anything still here is cut loose.
  for (auto& entry : joints) DisconnectJoint(*entry);
  for (auto& actor : actors) {
    Withdraw(*actor);
    if (actor->body) actor->body->actor_ = nullptr;
  }
  for (auto& part : parts) part->collider->part_ = nullptr;
}

bool PhysicsWorldImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const BodyActor* x = ActorOf(static_cast<const btCollisionObject*>(a->m_clientObject));
  const BodyActor* y = ActorOf(static_cast<const btCollisionObject*>(b->m_clientObject));
  if (!x || !y) return true;
  if (!x->solid() || !y->solid()) return false;
  if (x->body && y->body && x->body->collisionGroup() != 0 && x->body->collisionGroup() == y->body->collisionGroup())
    return false;
  return impl->LayersCollide(x->owner().layer(), y->owner().layer());
}

bool PhysicsWorldImpl::HitTriggers(TriggerQuery triggers) const {
  return triggers == TriggerQuery::UseGlobal ? settings.queriesHitTriggers : triggers == TriggerQuery::Collide;
}

bool PhysicsWorldImpl::Accepts(const ColliderPart& part, LayerMask mask, bool hitTriggers) const {
  return MaskHasLayer(mask, part.collider->object().layer()) && (hitTriggers || !part.collider->isTrigger());
}

bool PhysicsWorldImpl::IsWithin(const BodyActor& actor, const SceneObject& root) {
  for (const SceneObject* o = &actor.owner(); o; o = o->parent())
    if (o == &root) return true;
  return false;
}

ShapePose PhysicsWorldImpl::PartPose(const ColliderPart& part) const {
  return FromBullet(part.actor->object->getWorldTransform() * part.localPose);
}

void PhysicsWorldImpl::Step(float seconds) {
  syncingForStep_ = true;
  Sync();
  syncingForStep_ = false;
  for (auto& actor : actors)
    if (actor->dynamic()) {
      actor->velocityBeforeStep = actor->rigid()->getLinearVelocity();
      actor->awakeBeforeStep = actor->rigid()->isActive();
    }
  world.stepSimulation(seconds, 0, seconds);
  KeepBroadphaseBalanced();
  WriteBack();
  DeliverContacts();
}

void PhysicsWorldImpl::KeepBroadphaseBalanced() {
  constexpr int kSmallTree = 256;
  for (size_t i = 0; i < balancedLeaves_.size(); ++i) {
    btDbvt& tree = broadphase.m_sets[i];
    int& balanced = balancedLeaves_[i];
    balanced = std::min(balanced, tree.m_leaves);
    if (tree.m_leaves < kSmallTree || tree.m_leaves - balanced < std::max(kSmallTree, balanced / 8)) continue;
    tree.optimizeTopDown();
    balanced = tree.m_leaves;
  }
}

// Calls OnContact for every pair that touches now and did not after the last step.
void PhysicsWorldImpl::DeliverContacts() {
  std::vector<uint64_t>& now = touchingNow_;
  std::vector<PendingContact>& pending = pending_;
  now.clear();
  pending.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btManifoldPoint* deepest = nullptr;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() < kTouchDistance && (!deepest || pt.getDistance() < deepest->getDistance())) deepest = &pt;
    }
    if (!deepest) continue;
    const BodyActor* a = ActorOf(m->getBody0());
    const BodyActor* b = ActorOf(m->getBody1());
    if (!a || !b) continue;
    const uint64_t key = PairKey(a->id, b->id);
    now.push_back(key);
    if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
    ColliderPart* partA = PartAt(*a, deepest->m_index0);
    ColliderPart* partB = PartAt(*b, deepest->m_index1);
    if (!partA || !partB) continue;
    const Vec3 point = FromBullet(deepest->getPositionWorldOnB());
    const Vec3 normalOnB = FromBullet(deepest->m_normalWorldOnB);  // from B towards A
    const Vec3 relative = FromBullet(VelocityOf(*a) - VelocityOf(*b));
    pending.push_back({partA->collider, partB->collider, partA->attachedBody, partB->attachedBody, point, normalOnB,
                       relative});
    pending.push_back({partB->collider, partA->collider, partB->attachedBody, partA->attachedBody, point, -normalOnB,
                       -relative});
  }
  std::sort(now.begin(), now.end());
  touching_.swap(now);
  // By index: a receiver may cast rays or move bodies, never step the world.
  for (size_t i = 0; i < pending.size(); ++i) Deliver(pending[i], receivers_);
}

// PhysicsWorld ----------------------------------------------------------------------

namespace {
std::unique_ptr<PhysicsWorldImpl> MakeWorld(Runtime& runtime) {
  physics_memory::Install();  // before the library's first object
  return std::make_unique<PhysicsWorldImpl>(runtime);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(MakeWorld(runtime)) {}
PhysicsWorld::~PhysicsWorld() = default;

const PhysicsSettings& PhysicsWorld::settings() const { return impl_->settings; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  impl_->settings.gravity = gravity;
  impl_->world.setGravity(ToBullet(gravity));
  for (auto& actor : impl_->actors)
    if (actor->body) impl_->ApplyMotionSettings(*actor);
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl_->settings.queriesHitTriggers = hit; }

void PhysicsWorld::SetSolverIterations(int iterations) {
  impl_->settings.solverIterations = std::max(1, iterations);
  impl_->world.getSolverInfo().m_numIterations = impl_->settings.solverIterations;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  auto set = [&](int x, int y) {
    uint32_t& row = impl_->layerCollides[static_cast<size_t>(x)];
    row = ignore ? row & ~(1u << y) : row | (1u << y);
  };
  set(a, b);
  set(b, a);
  impl_->RefreshPairs();
}

bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const { return !impl_->LayersCollide(a, b); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }
void PhysicsWorld::OnPhysicsStep(float stepSeconds) { impl_->Step(stepSeconds); }
void PhysicsWorld::OnSceneLoaded() { impl_->KeepRoomForSpawns(); }
size_t PhysicsWorld::colliderCount() const { return impl_->parts.size(); }
size_t PhysicsWorld::bodyCount() const { return impl_->bodies; }

SceneObject& RaycastHit::object() const { return body ? body->object() : collider->object(); }

}  // namespace engine
