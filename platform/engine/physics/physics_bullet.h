// The physics world over Bullet. Internal to the platform's physics sources:
// the game includes physics.h and never sees these types.
//
// Every collider in the world is a ColliderPart. Parts live in actors, one
// Bullet collision object each: a body's actor is a rigid body whose compound
// shape holds the parts of all colliders that belong to the body; a collider
// with no body (or a trigger) has an actor of its own. Actors point back to
// themselves through the collision object's user pointer; the world removes an
// actor from Bullet before freeing it, and components clear their link on
// deactivation, so neither side ever holds a freed pointer.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <memory>
#include <variant>
#include <unordered_map>
#include <vector>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/physics/physics.h"

namespace engine {

struct BodyActor;

struct ColliderPart {
  Collider* collider = nullptr;
  BodyActor* actor = nullptr;
  PhysicsBody* attachedBody = nullptr;
  ColliderShape shape;
  std::unique_ptr<btCollisionShape> btShape;
  btTransform localPose = btTransform::getIdentity();  // in the actor's frame
  int childIndex = -1;                                 // in the actor's compound; -1 without one
  uint64_t order = 0;                                  // when it joined the world
  size_t slot = 0;                                     // in PhysicsWorldImpl::parts
};

// From the size pools, so a body spawned in play takes no heap call.
struct BodyActor : component_storage::PoolAllocated {
  uint32_t id = 0;
  PhysicsBody* body = nullptr;  // empty: one collider of its own, static or trigger
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCompoundShape> compound;  // bodies only
  std::vector<ColliderPart*> parts;
  // The rigid body's frame (its centre of mass and principal axes) in its object's frame.
  btTransform centerOfMass = btTransform::getIdentity();
  uint64_t syncedChange = 0;  // the transform change number the actor mirrors
  btVector3 velocityBeforeStep{0, 0, 0};
  bool awakeBeforeStep = false;  // a body asleep before and after a step has not moved
  bool inWorld = false;
  size_t slot = 0;  // in PhysicsWorldImpl::actors

  btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
  bool dynamic() const { return body && !body->isKinematic(); }
  bool trigger() const { return !body && parts.front()->collider->isTrigger(); }
  // Meets other actors at all: neither a trigger nor a body with its collisions off.
  bool solid() const { return !trigger() && !(body && !body->detectCollisions()); }
  SceneObject& owner() const { return body ? body->object() : parts.front()->collider->object(); }
};
static_assert(alignof(BodyActor) <= 16, "the size pools align their slots to 16 bytes");

struct JointEntry {
  Joint* joint = nullptr;
  bool toWorld = false;
  // Joint frames (anchor and axes) in the own and connected objects' frames
  // (in the world's frame when tied to the world).
  btTransform frameInOwn;
  btTransform frameInConnected;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyActor* own = nullptr;
  BodyActor* connected = nullptr;
  size_t slot = 0;  // in PhysicsWorldImpl::joints
  // The bodies it is listed under in PhysicsWorldImpl::jointsByBody (kept, as
  // the joint's references may read empty by the time it is removed).
  PhysicsBody* listedOwn = nullptr;
  PhysicsBody* listedConnected = nullptr;
};

// One side's view of a new contact, kept as handles until it is delivered.
struct PendingContact {
  Ref<Collider> own;
  Ref<Collider> other;
  Ref<PhysicsBody> ownBody;
  Ref<PhysicsBody> otherBody;
  Vec3 point;
  Vec3 normal;
  Vec3 relativeVelocity;
};

// What one step of the busiest level holds, with room to spare: the autopilot's
// campaign peaks at 23 bodies, 35 contact manifolds (up to 4 points each), 24
// joints (a few ragdolls falling at once) and 64 overlapping pairs. The world
// reserves its working lists for these when it is made, so that the first
// busy step in play (the level's end, when the ragdolls fall) grows none of them.
struct BusiestStep {
  int bodies = 64;
  int contactPoints = 256;
  int joints = 64;
  int jointRows = 6 * 64;  // a hinge or cone-twist joint solves up to six rows
  int pairs = 256;
};
inline constexpr BusiestStep kBusiestStep;

// The solver with its working arrays reserved for the busiest step.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver();
};

struct PhysicsWorldImpl {
  explicit PhysicsWorldImpl(Runtime& runtime);
  ~PhysicsWorldImpl();

  // Membership, from the components' activation.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  // The body's mode, mass or collision setting changed.
  void BodyChanged(PhysicsBody& body);
  void ApplyMotionSettings(BodyActor& actor);
  // Drops every body's pairs, so that the pair filter judges them again.
  void RefreshPairs();
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);

  // After a scene is built: room in the actor lists for the bodies play spawns.
  void KeepRoomForSpawns();

  // Poses.
  void Sync();
  void Step(float seconds);
  // Rebuilds a broadphase tree top down once it has grown by an eighth since
  // its last rebuild: trees grown one insertion at a time (a scene of static
  // colliders) answer queries many times slower.
  void KeepBroadphaseBalanced();
  ShapePose PartPose(const ColliderPart& part) const;

  // Queries.
  bool Accepts(const ColliderPart& part, LayerMask mask, bool hitTriggers) const;
  bool HitTriggers(TriggerQuery triggers) const;
  bool LayersCollide(int a, int b) const { return (layerCollides[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
  // True when the actor's object is `root` or one of its descendants.
  static bool IsWithin(const BodyActor& actor, const SceneObject& root);

  Runtime& runtime;
  PhysicsSettings settings;
  std::array<uint32_t, kLayerCount> layerCollides;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  ReservedSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<ColliderPart>> parts;
  std::vector<std::unique_ptr<BodyActor>> actors;
  std::vector<std::unique_ptr<JointEntry>> joints;
  // Each body's joints (as its own or its connected body), so that a body
  // joining or leaving the world touches only its own joints; looked up,
  // never walked. Joints whose own body was not yet there when they were added
  // wait in `unlistedJoints`.
  std::unordered_map<const PhysicsBody*, std::vector<JointEntry*>> jointsByBody;
  std::vector<JointEntry*> unlistedJoints;
  std::unordered_map<const Joint*, JointEntry*> jointEntries;
  std::vector<JointEntry*> connectingJoints;  // kept: the joints one insert connects
  size_t bodies = 0;
  // A ray cast's walk through the broadphase trees, kept so a cast allocates nothing.
  std::vector<const btDbvtNode*> rayStack;

 private:
  struct PairFilter : btOverlapFilterCallback {
    const PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };

  PhysicsBody* OwnerBodyOf(const Collider& collider) const;
  void Attach(ColliderPart& part);
  void Detach(ColliderPart& part);
  BodyActor& NewActor();
  void DeleteActor(BodyActor& actor);
  void BuildOwnActor(BodyActor& actor, ColliderPart& part);
  void RebuildBody(BodyActor& actor);
  void PlaceBody(BodyActor& actor);
  void Insert(BodyActor& actor);
  void Withdraw(BodyActor& actor);
  void ConnectJointsOf(const BodyActor& actor);
  void ListJoint(JointEntry& entry, PhysicsBody* body);
  void UnlistJoint(JointEntry& entry, const PhysicsBody* body);
  void Relist(JointEntry& entry, PhysicsBody* own, PhysicsBody* connected);
  void ConnectJoint(JointEntry& entry);
  void DisconnectJoint(JointEntry& entry);
  void SyncOwnActor(BodyActor& actor, uint64_t latest, std::vector<ColliderPart*>& reattach);
  void SyncBodyActor(BodyActor& actor, uint64_t latest, std::vector<ColliderPart*>& reattach);
  void WriteBack();
  void DeliverContacts();

  PairFilter filter_;
  uint64_t syncedChange_ = 0;
  bool syncingForStep_ = false;  // the sync at the start of a step, before Bullet's own bounds refresh
  std::array<int, 2> balancedLeaves_{0, 0};
  uint64_t nextPartOrder_ = 0;
  uint32_t nextActorId_ = 0;
  // Pairs touching after the last step, sorted; the next step's set is built
  // beside it and the two swap, so a step allocates nothing once they have grown.
  std::vector<uint64_t> touching_, touchingNow_;
  std::vector<PendingContact> pending_;
  std::vector<Ref<Component>> receivers_;
  std::vector<std::pair<int, BodyActor*>> moving_;
  std::vector<btScalar> partMasses_;  // a body rebuild's scratch
};

// Conversions between our math and Bullet's.
inline btVector3 ToBullet(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBullet(const ShapePose& p) { return btTransform(ToBullet(p.rotation), ToBullet(p.position)); }
inline ShapePose FromBullet(const btTransform& t) { return {FromBullet(t.getOrigin()), FromBullet(t.getRotation())}; }
// An object's world pose without scale.
btTransform RigidPose(const SceneObject& object);
// Builds the Bullet shape of a collider shape through `make`, called as
// make.template operator()<ShapeType>(constructor arguments...).
template <class Result, class Make>
Result BuildBulletShape(const ColliderShape& s, Make make) {
  constexpr float kSmallest = 1e-3f;
  const float r = std::max(s.radius, kSmallest);
  const float h = std::max(2.f * s.halfHeight, 1e-4f);
  switch (s.kind) {
    case ShapeKind::Box:
      return make.template operator()<btBoxShape>(ToBullet(glm::max(s.halfExtents, Vec3(kSmallest))));
    case ShapeKind::Sphere:
      return make.template operator()<btSphereShape>(r);
    case ShapeKind::Capsule:
      if (s.axis == 0) return make.template operator()<btCapsuleShapeX>(r, h);
      if (s.axis == 2) return make.template operator()<btCapsuleShapeZ>(r, h);
      return make.template operator()<btCapsuleShape>(r, h);
  }
  return make.template operator()<btSphereShape>(r);
}
// The Bullet shape of a collider shape, on the heap (kept by a body).
std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape);
// The Bullet shape of a collider shape, held in place: for a shape used once,
// such as a sweep made every frame, so that it costs no heap call.
class InPlaceBulletShape {
 public:
  explicit InPlaceBulletShape(const ColliderShape& shape);
  const btConvexShape& get() const {
    return std::visit([](const auto& shape) -> const btConvexShape& { return shape; }, shape_);
  }

 private:
  std::variant<btBoxShape, btSphereShape, btCapsuleShape, btCapsuleShapeX, btCapsuleShapeZ> shape_;
};

}  // namespace engine
