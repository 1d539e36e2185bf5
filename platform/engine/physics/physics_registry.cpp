// Membership of the physics world: which actor each collider is part of, the
// building of bodies' compound shapes and mass, joints, and keeping Bullet's
// poses in step with the objects' transforms.
#include <algorithm>
#include <cassert>

#include "platform/engine/base/reserve_room.h"
#include "platform/engine/physics/collider_geometry.h"
#include "platform/engine/physics/physics_bullet.h"

namespace engine {
namespace {

struct ChangeWalk {
  bool changed = false;
  bool reachedStop = false;
};

// Walks from `object` up to `stop` (not included), or to the root when stop is
// empty, asking whether any transform on the way changed after `since`.
ChangeWalk ChangedSince(const SceneObject* object, uint64_t since, const SceneObject* stop = nullptr) {
  ChangeWalk walk;
  for (const SceneObject* o = object; o; o = o->parent()) {
    if (o == stop) {
      walk.reachedStop = true;
      return walk;
    }
    if (o->transform().changeNumber() > since) walk.changed = true;
  }
  return walk;
}

btTransform JointFrame(const Joint& joint, bool hinge) {
  const Vec3 a = glm::normalize(joint.axis);
  Vec3 s = joint.secondaryAxis - a * glm::dot(joint.secondaryAxis, a);
  if (glm::length(s) < 1e-5f) s = glm::cross(a, std::fabs(a.y) < 0.9f ? kUp : kRight);
  s = glm::normalize(s);
  const Vec3 n = glm::cross(a, s);
  // The cone's twist axis is the frame's x; the hinge turns about the frame's z.
  const btMatrix3x3 basis = hinge ? btMatrix3x3(s.x, n.x, a.x, s.y, n.y, a.y, s.z, n.z, a.z)
                                  : btMatrix3x3(a.x, s.x, n.x, a.y, s.y, n.y, a.z, s.z, n.z);
  const Vec3 anchor = joint.anchor * joint.object().transform().lossyScale();
  return btTransform(basis, ToBullet(anchor));
}
}  // namespace

btTransform RigidPose(const SceneObject& object) {
  return btTransform(ToBullet(object.transform().rotation()), ToBullet(object.transform().position()));
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& s) {
  return BuildBulletShape<std::unique_ptr<btCollisionShape>>(
      s, []<class Shape>(auto... args) { return std::make_unique<Shape>(args...); });
}

InPlaceBulletShape::InPlaceBulletShape(const ColliderShape& s)
    : shape_(BuildBulletShape<decltype(shape_)>(
          s, []<class Shape>(auto... args) { return decltype(shape_)(std::in_place_type<Shape>, args...); })) {}

// Colliders --------------------------------------------------------------------

void PhysicsWorldImpl::AddCollider(Collider& collider) {
  assert(!collider.part_ && "collider added to the physics world twice");
  auto owned = std::make_unique<ColliderPart>();
  ColliderPart& part = *owned;
  part.collider = &collider;
  part.order = ++nextPartOrder_;
  part.slot = parts.size();
  parts.push_back(std::move(owned));
  collider.part_ = &part;
  Attach(part);
}

void PhysicsWorldImpl::RemoveCollider(Collider& collider) {
  ColliderPart* part = collider.part_;
  if (!part) return;
  Detach(*part);
  collider.part_ = nullptr;
  const size_t slot = part->slot;
  std::swap(parts[slot], parts.back());
  parts[slot]->slot = slot;
  parts.pop_back();
}

void PhysicsWorldImpl::ColliderChanged(Collider& collider) {
  if (ColliderPart* part = collider.part_) {
    Detach(*part);
    Attach(*part);
  }
}

PhysicsBody* PhysicsWorldImpl::OwnerBodyOf(const Collider& collider) const {
  for (const SceneObject* o = &collider.object(); o; o = o->parent())
    for (PhysicsBody* body : o->GetComponents<PhysicsBody>())
      if (body->actor_) return body;
  return nullptr;
}

void PhysicsWorldImpl::Attach(ColliderPart& part) {
  part.attachedBody = OwnerBodyOf(*part.collider);
  part.shape = part.collider->shape();
  part.btShape = MakeBulletShape(part.shape);
  if (part.attachedBody && !part.collider->isTrigger()) {
    BodyActor& actor = *part.attachedBody->actor_;
    part.actor = &actor;
    actor.parts.push_back(&part);
    RebuildBody(actor);
    return;
  }
  BodyActor& actor = NewActor();
  BuildOwnActor(actor, part);
  Insert(actor);
}

void PhysicsWorldImpl::Detach(ColliderPart& part) {
  BodyActor* actor = part.actor;
  if (!actor) return;
  part.actor = nullptr;
  if (actor->body) {
    std::erase(actor->parts, &part);
    RebuildBody(*actor);
  } else {
    DeleteActor(*actor);
  }
  part.btShape.reset();
  part.childIndex = -1;
}

void PhysicsWorldImpl::BuildOwnActor(BodyActor& actor, ColliderPart& part) {
  part.actor = &actor;
  part.localPose = btTransform::getIdentity();
  part.childIndex = -1;
  actor.parts = {&part};
  actor.object = std::make_unique<btCollisionObject>();
  actor.object->setCollisionShape(part.btShape.get());
  actor.object->setUserPointer(&actor);
  actor.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  // Static objects never need Bullet to refresh their bounds; the world does it when they move.
  actor.object->setActivationState(ISLAND_SLEEPING);
  actor.object->setWorldTransform(ToBullet(part.collider->pose()));
  actor.syncedChange = Transform::latestChangeNumber();
}

BodyActor& PhysicsWorldImpl::NewActor() {
  auto owned = std::make_unique<BodyActor>();
  BodyActor& actor = *owned;
  actor.id = ++nextActorId_;
  actor.slot = actors.size();
  actors.push_back(std::move(owned));
  // The write-back list holds every dynamic actor; growing it here keeps a ragdoll's bodies turning dynamic in play from growing it.
  moving_.reserve(actors.size());
  return actor;
}

void PhysicsWorldImpl::KeepRoomForSpawns() {
  ReserveRoom(actors, kSpawnRoom);
  if (moving_.capacity() < actors.size() + kSpawnRoom) moving_.reserve(actors.size() + kSpawnRoom);
  // The broadphase trees' walk stack doubles when a walk goes deep (a body
  // moving through the level's tree); room for deep walks now keeps that out of play.
  constexpr int kWalkStack = 1024;
  for (btDbvt& tree : broadphase.m_sets) tree.m_stkStack.reserve(kWalkStack);
}

void PhysicsWorldImpl::DeleteActor(BodyActor& actor) {
  Withdraw(actor);
  const size_t slot = actor.slot;
  std::swap(actors[slot], actors.back());
  actors[slot]->slot = slot;
  actors.pop_back();
}

// Bodies ------------------------------------------------------------------------

void PhysicsWorldImpl::AddBody(PhysicsBody& body) {
  assert(!body.actor_ && "body added to the physics world twice");
  BodyActor& actor = NewActor();
  actor.body = &body;
  actor.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, actor.compound.get());
  auto rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(&actor);
  actor.object = std::move(rigid);
  body.actor_ = &actor;
  ++bodies;
  // Colliders below that have no nearer body join this one.
  for (Collider* c : body.object().GetComponentsInChildren<Collider>(false))
    if (c->part_ && OwnerBodyOf(*c) == &body && c->part_->attachedBody != &body) {
      Detach(*c->part_);
      Attach(*c->part_);
    }
  if (!actor.inWorld) RebuildBody(actor);
  if (!body.isKinematic()) {
    btRigidBody& rb = *actor.rigid();
    rb.setLinearVelocity(ToBullet(body.velocity_) * rb.getLinearFactor());
    rb.setAngularVelocity(ToBullet(glm::radians(body.angularVelocity_)) * rb.getAngularFactor());
  }
}

void PhysicsWorldImpl::RemoveBody(PhysicsBody& body) {
  BodyActor* actor = body.actor_;
  if (!actor) return;
  body.velocity_ = FromBullet(actor->rigid()->getLinearVelocity());
  body.angularVelocity_ = glm::degrees(FromBullet(actor->rigid()->getAngularVelocity()));
  // The body's colliders, and its triggers (which have actors of their own),
  // go to the next body up or become static.
  std::vector<ColliderPart*> orphans;
  for (ColliderPart* part : actor->parts) {
    part->actor = nullptr;
    orphans.push_back(part);
  }
  actor->parts.clear();
  for (auto& part : parts)
    if (part->attachedBody == &body && part->actor) orphans.push_back(part.get());
  body.actor_ = nullptr;
  --bodies;
  DeleteActor(*actor);
  for (ColliderPart* part : orphans) {
    if (BodyActor* own = part->actor) {
      part->actor = nullptr;
      DeleteActor(*own);
    }
    part->btShape.reset();
    Attach(*part);
  }
}

void PhysicsWorldImpl::BodyChanged(PhysicsBody& body) {
  if (BodyActor* actor = body.actor_) {
    Withdraw(*actor);
    RebuildBody(*actor);
  }
}

void PhysicsWorldImpl::RefreshPairs() {
  for (auto& actor : actors)
    if (actor->body && actor->inWorld) {
      Withdraw(*actor);
      Insert(*actor);
    }
}

void PhysicsWorldImpl::ApplyMotionSettings(BodyActor& actor) {
  btRigidBody& rb = *actor.rigid();
  const PhysicsBody& body = *actor.body;
  const BodyFreeze f = body.freeze();
  rb.setLinearFactor(btVector3(Has(f, BodyFreeze::PositionX) ? 0.f : 1.f, Has(f, BodyFreeze::PositionY) ? 0.f : 1.f,
                               Has(f, BodyFreeze::PositionZ) ? 0.f : 1.f));
  rb.setAngularFactor(btVector3(Has(f, BodyFreeze::RotationX) ? 0.f : 1.f, Has(f, BodyFreeze::RotationY) ? 0.f : 1.f,
                                Has(f, BodyFreeze::RotationZ) ? 0.f : 1.f));
  // Frozen motions stop at once.
  rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
  rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
  rb.setDamping(body.drag(), body.angularDrag());
  if (body.useGravity()) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBullet(settings.gravity));
  } else {
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Rebuilds a body's compound from its parts: each part's pose relative to the
// body's object, the centre of mass and principal axes from the parts' volumes,
// the mass and inertia, then puts it back into the world at its object's pose.
void PhysicsWorldImpl::RebuildBody(BodyActor& actor) {
  Withdraw(actor);
  PhysicsBody& body = *actor.body;
  btRigidBody& rb = *actor.rigid();
  const btTransform bodyPose = RigidPose(body.object());
  const btTransform bodyInverse = bodyPose.inverse();
  const float mass = std::max(body.mass(), 1e-4f);

  btCompoundShape relative(false, static_cast<int>(actor.parts.size()));
  std::vector<btScalar>& masses = partMasses_;
  masses.clear();
  float volume = 0.f;
  for (ColliderPart* part : actor.parts) {
    // A part whose shape did not change keeps its Bullet shape.
    const ColliderShape shape = part->collider->shape();
    if (!part->btShape || !(shape == part->shape)) {
      part->shape = shape;
      part->btShape = MakeBulletShape(shape);
    }
    relative.addChildShape(bodyInverse * ToBullet(part->collider->pose()), part->btShape.get());
    masses.push_back(std::max(ShapeVolume(part->shape), 1e-9f));
    volume += masses.back();
  }
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of 0.5 m when the body has no shape
  if (!actor.parts.empty()) {
    for (btScalar& m : masses) m = mass * m / volume;
    relative.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
  }
  actor.centerOfMass = principal;

  // The body is out of the world, so no pair holds its compound: it is refilled in place.
  btCompoundShape& compound = *actor.compound;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const btTransform principalInverse = principal.inverse();
  for (size_t i = 0; i < actor.parts.size(); ++i) {
    ColliderPart& part = *actor.parts[i];
    part.localPose = principalInverse * relative.getChildTransform(static_cast<int>(i));
    part.childIndex = static_cast<int>(i);
    compound.addChildShape(part.localPose, part.btShape.get());
  }
  compound.recalculateLocalAabb();  // the bounds of these children alone
  rb.setCollisionShape(&compound);

  if (body.isKinematic()) {
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(0.f, btVector3(0, 0, 0));
    rb.setActivationState(DISABLE_DEACTIVATION);
  } else {
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.setMassProps(mass, inertia);
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.f);
  }
  rb.updateInertiaTensor();
  ApplyMotionSettings(actor);
  const btTransform pose = bodyPose * principal;
  rb.setWorldTransform(pose);
  rb.setInterpolationWorldTransform(pose);
  actor.syncedChange = Transform::latestChangeNumber();
  Insert(actor);
}

void PhysicsWorldImpl::PlaceBody(BodyActor& actor) {
  btRigidBody& rb = *actor.rigid();
  const btTransform pose = RigidPose(actor.body->object()) * actor.centerOfMass;
  rb.setWorldTransform(pose);
  // A kinematic body keeps its last pose for interpolation, so that Bullet
  // gives it the velocity of the move; a dynamic one is put there outright.
  if (actor.dynamic()) {
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
  }
  // The step that follows its own sync refreshes the bounds of every active body.
  if (actor.inWorld && !(syncingForStep_ && rb.isActive())) world.updateSingleAabb(&rb);
}

void PhysicsWorldImpl::Insert(BodyActor& actor) {
  if (actor.inWorld) return;
  if (btRigidBody* rb = actor.rigid()) {
    world.addRigidBody(rb);
  } else if (actor.trigger()) {
    // In the broadphase for queries only: a trigger pairs with nothing.
    world.addCollisionObject(actor.object.get(), btBroadphaseProxy::SensorTrigger, 0);
  } else {
    world.addCollisionObject(actor.object.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  actor.inWorld = true;
  ConnectJointsOf(actor);
}

void PhysicsWorldImpl::Withdraw(BodyActor& actor) {
  if (!actor.inWorld) return;
  if (const auto listed = jointsByBody.find(actor.body); actor.body && listed != jointsByBody.end())
    for (JointEntry* entry : listed->second)
      if (entry->own == &actor || entry->connected == &actor) DisconnectJoint(*entry);
  if (btRigidBody* rb = actor.rigid()) world.removeRigidBody(rb);
  else world.removeCollisionObject(actor.object.get());
  actor.inWorld = false;
}

// Joints --------------------------------------------------------------------------

void PhysicsWorldImpl::AddJoint(Joint& joint) {
  auto entry = std::make_unique<JointEntry>();
  entry->joint = &joint;
  const bool hinge = dynamic_cast<HingeJoint*>(&joint) != nullptr;
  entry->frameInOwn = JointFrame(joint, hinge);
  PhysicsBody* connected = joint.connectedBody.get();
  entry->toWorld = connected == nullptr;
  const btTransform ownPose = RigidPose(joint.object());
  entry->frameInConnected =
      entry->toWorld ? ownPose * entry->frameInOwn : RigidPose(connected->object()).inverse() * ownPose * entry->frameInOwn;
  entry->slot = joints.size();
  JointEntry& added = *entry;
  joints.push_back(std::move(entry));
  jointEntries[&joint] = &added;
  unlistedJoints.push_back(&added);  // until ConnectJoint lists it under its bodies
  ConnectJoint(added);
}

void PhysicsWorldImpl::RemoveJoint(Joint& joint) {
  const auto found = jointEntries.find(&joint);
  if (found == jointEntries.end()) return;
  JointEntry& entry = *found->second;
  jointEntries.erase(found);
  DisconnectJoint(entry);
  if (entry.listedOwn) UnlistJoint(entry, entry.listedOwn);
  else unlistedJoints.erase(std::remove(unlistedJoints.begin(), unlistedJoints.end(), &entry), unlistedJoints.end());
  if (entry.listedConnected) UnlistJoint(entry, entry.listedConnected);
  // The last entry takes the removed one's place.
  const size_t slot = entry.slot;
  std::swap(joints[slot], joints.back());
  joints[slot]->slot = slot;
  joints.pop_back();
}

void PhysicsWorldImpl::ListJoint(JointEntry& entry, PhysicsBody* body) { jointsByBody[body].push_back(&entry); }

void PhysicsWorldImpl::UnlistJoint(JointEntry& entry, const PhysicsBody* body) {
  const auto listed = jointsByBody.find(body);
  if (listed == jointsByBody.end()) return;
  std::vector<JointEntry*>& list = listed->second;
  list.erase(std::remove(list.begin(), list.end(), &entry), list.end());
  if (list.empty()) jointsByBody.erase(listed);
}

// The joints that may hold now that `actor` joined the world: its body's own,
// and any whose own body was not there when they were added.
void PhysicsWorldImpl::ConnectJointsOf(const BodyActor& actor) {
  if (!unlistedJoints.empty()) {
    connectingJoints.assign(unlistedJoints.begin(), unlistedJoints.end());
    for (JointEntry* entry : connectingJoints)
      if (entry->joint->GetComponent<PhysicsBody>()) ConnectJoint(*entry);
  }
  if (!actor.body) return;
  const auto listed = jointsByBody.find(actor.body);
  if (listed == jointsByBody.end()) return;
  // A copy: connecting may list a joint under another body.
  connectingJoints.assign(listed->second.begin(), listed->second.end());
  for (JointEntry* entry : connectingJoints)
    if (!entry->constraint) ConnectJoint(*entry);
}

// Keeps a joint listed under the bodies it holds now, should they have
// changed since it was added (a body replaced, another connected body).
void PhysicsWorldImpl::Relist(JointEntry& entry, PhysicsBody* own, PhysicsBody* connected) {
  if (own != entry.listedOwn) {
    if (entry.listedOwn) UnlistJoint(entry, entry.listedOwn);
    else unlistedJoints.erase(std::remove(unlistedJoints.begin(), unlistedJoints.end(), &entry), unlistedJoints.end());
    if (own) ListJoint(entry, own);
    else unlistedJoints.push_back(&entry);
    entry.listedOwn = own;
  }
  if (connected != entry.listedConnected) {
    if (entry.listedConnected) UnlistJoint(entry, entry.listedConnected);
    if (connected) ListJoint(entry, connected);
    entry.listedConnected = connected;
  }
}

void PhysicsWorldImpl::ConnectJoint(JointEntry& entry) {
  Joint& joint = *entry.joint;
  PhysicsBody* own = joint.GetComponent<PhysicsBody>();
  PhysicsBody* connected = joint.connectedBody.get();
  Relist(entry, own, entry.toWorld ? nullptr : connected);
  if (!own || !own->actor_ || !own->actor_->inWorld) return;
  if (!entry.toWorld && (!connected || !connected->actor_ || !connected->actor_->inWorld)) return;
  BodyActor& a = *own->actor_;
  BodyActor* b = entry.toWorld ? nullptr : connected->actor_;
  // Two bodies that cannot move hold nothing, and Bullet's solver wants one that can.
  if (!a.dynamic() && !(b && b->dynamic())) return;

  btRigidBody& rbA = *a.rigid();
  btRigidBody& rbB = b ? *b->rigid() : btTypedConstraint::getFixedBody();
  const btTransform frameA = a.centerOfMass.inverse() * entry.frameInOwn;
  const btTransform frameB = b ? b->centerOfMass.inverse() * entry.frameInConnected : entry.frameInConnected;
  if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
    auto c = std::make_unique<btHingeConstraint>(rbA, rbB, frameA, frameB, false);
    c->setLimit(glm::radians(hinge->minAngle), glm::radians(hinge->maxAngle));
    entry.constraint = std::move(c);
  } else if (auto* cone = dynamic_cast<ConeTwistJoint*>(&joint)) {
    auto c = std::make_unique<btConeTwistConstraint>(rbA, rbB, frameA, frameB);
    c->setLimit(glm::radians(cone->swingLimit1), glm::radians(cone->swingLimit2), glm::radians(cone->twistLimit));
    entry.constraint = std::move(c);
  } else {
    return;
  }
  entry.own = &a;
  entry.connected = b;
  world.addConstraint(entry.constraint.get(), true);
}

void PhysicsWorldImpl::DisconnectJoint(JointEntry& entry) {
  if (!entry.constraint) return;
  world.removeConstraint(entry.constraint.get());
  entry.constraint.reset();
  entry.own = nullptr;
  entry.connected = nullptr;
}

// Poses --------------------------------------------------------------------------

void PhysicsWorldImpl::Sync() {
  const uint64_t latest = Transform::latestChangeNumber();
  if (latest == syncedChange_) return;
  std::vector<ColliderPart*> reattach;
  for (size_t i = 0; i < actors.size(); ++i) {
    BodyActor& actor = *actors[i];
    if (actor.body) SyncBodyActor(actor, latest, reattach);
    else SyncOwnActor(actor, latest, reattach);
  }
  for (ColliderPart* part : reattach) {
    Detach(*part);
    Attach(*part);
  }
  syncedChange_ = Transform::latestChangeNumber();
}

void PhysicsWorldImpl::SyncOwnActor(BodyActor& actor, uint64_t latest, std::vector<ColliderPart*>& reattach) {
  ColliderPart& part = *actor.parts.front();
  const Collider& collider = *part.collider;
  if (!ChangedSince(&collider.object(), actor.syncedChange).changed) return;
  actor.syncedChange = latest;
  if (OwnerBodyOf(collider) != part.attachedBody) {
    reattach.push_back(&part);
    return;
  }
  const ColliderShape shape = collider.shape();
  if (!(shape == part.shape)) {
    part.shape = shape;
    auto rebuilt = MakeBulletShape(shape);
    actor.object->setCollisionShape(rebuilt.get());
    part.btShape = std::move(rebuilt);
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(actor.object->getBroadphaseHandle(), &dispatcher);
  }
  actor.object->setWorldTransform(ToBullet(collider.pose()));
  world.updateSingleAabb(actor.object.get());
}

void PhysicsWorldImpl::SyncBodyActor(BodyActor& actor, uint64_t latest, std::vector<ColliderPart*>& reattach) {
  const SceneObject& bodyObject = actor.body->object();
  const bool moved = ChangedSince(&bodyObject, actor.syncedChange).changed;
  bool rebuild = false;
  for (ColliderPart* part : actor.parts) {
    const ChangeWalk walk = ChangedSince(&part->collider->object(), actor.syncedChange, &bodyObject);
    if (!walk.reachedStop) reattach.push_back(part);  // moved out from under the body
    else if (walk.changed) rebuild = true;           // moved or resized relative to the body
    else if (moved && !(part->collider->shape() == part->shape)) rebuild = true;  // the body's scale changed
  }
  actor.syncedChange = latest;
  if (rebuild) RebuildBody(actor);
  else if (moved) PlaceBody(actor);
}

// Dynamic bodies' poses go back to their objects, parents before children, so
// that a child's world pose is set under its parent's new one. A body that
// slept through the step, under objects that did not move, is where its
// object already is.
void PhysicsWorldImpl::WriteBack() {
  std::vector<std::pair<int, BodyActor*>>& moving = moving_;
  moving.clear();
  for (auto& actor : actors)
    if (actor->dynamic() && actor->inWorld) {
      int depth = 0;
      for (const SceneObject* o = actor->body->object().parent(); o; o = o->parent()) ++depth;
      moving.emplace_back(depth, actor.get());
    }
  std::sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second->id < b.second->id;
  });
  for (auto& [depth, actor] : moving) {
    const bool slept = !actor->awakeBeforeStep && !actor->rigid()->isActive();
    if (slept && !ChangedSince(&actor->body->object(), actor->syncedChange).changed) continue;
    const ShapePose pose = FromBullet(actor->rigid()->getWorldTransform() * actor->centerOfMass.inverse());
    actor->body->object().transform().SetPositionAndRotation(pose.position, pose.rotation);
  }
  const uint64_t latest = Transform::latestChangeNumber();
  for (auto& entry : moving) entry.second->syncedChange = latest;
}

}  // namespace engine
