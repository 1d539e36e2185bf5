/*
 * Keeps poses in local form and derives world poses by going up the parents, caching the matrix
 * and rotation under the highest change number found on the way. Setters turn world values into
 * the parent's space and take a new number, which makes the caches of the whole subtree stale
 * without visiting it. Changes of parent, activity or components update the object's own state
 * first and then call the runtime, which runs the life cycle.
 */
#include "platform/engine/objects/scene_object.h"

#include <algorithm>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

// Transform --------------------------------------------------------------

uint64_t Transform::ChainChangeNumber() const {
  // With 5 here, 9 on the parent and 3 above it, the result is 9. The shared counter only rises,
  // so a later change anywhere in the chain gives a higher result.
  uint64_t latest = changeNumber_;
  for (const SceneObject* p = owner_.parent(); p; p = p->parent()) latest = std::max(latest, p->transform().changeNumber_);
  return latest;
}

Mat4 Transform::localToWorld() const {
  const uint64_t chain = ChainChangeNumber();
  // Numbers start at 1, so the initial stamp of 0 never matches and the first read computes.
  if (chain == worldAt_) return world_;
  const Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
  const SceneObject* p = owner_.parent();
  world_ = p ? p->transform().localToWorld() * local : local;
  worldAt_ = chain;
  return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
  const SceneObject* p = owner_.parent();
  return p ? p->transform().TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const SceneObject* p = owner_.parent();
  if (!p) return localRotation_;
  const uint64_t chain = ChainChangeNumber();
  if (chain == worldRotationAt_) return worldRotation_;
  // Built from rotations alone, as a matrix would mix scale in; it has its own stamp because
  // reading the matrix does not refresh it.
  worldRotation_ = glm::normalize(p->transform().rotation() * localRotation_);
  worldRotationAt_ = chain;
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  const SceneObject* p = owner_.parent();
  return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
  const SceneObject* p = owner_.parent();
  // Inverts the parent's world matrix, so no ancestor may have a zero scale on any axis.
  localPosition_ = p ? p->transform().InverseTransformPoint(world) : world;
  MarkChanged();
}

void Transform::SetRotation(const Quat& world) {
  const SceneObject* p = owner_.parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
  MarkChanged();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
  SetPosition(p);
  SetRotation(r);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.f)); }

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_.children().size()); }
// An index out of range throws; a negative one turns into a huge unsigned value and throws too.
Transform& Transform::GetChild(int index) const { return owner_.children().at(static_cast<size_t>(index))->transform(); }

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  owner_.SetParent(parent ? &parent->object() : nullptr, keepWorldPose);
}

// For "a/b" the first pass takes "a" among the children, the second takes "b" among those of "a".
// The first match at each level is final: if that "a" has no "b", a sibling also named "a" is not
// tried.
Transform* Transform::Find(const std::string& path) const {
  const SceneObject* at = &owner_;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const SceneObject* next = nullptr;
    for (const auto& c : at->children())
      if (c->name() == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at == &owner_ ? nullptr : const_cast<Transform*>(&at->transform());
}

// SceneObject ------------------------------------------------------------

static_assert(alignof(SceneObject) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the size pools give the heap's own alignment");

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components go before children, the reverse of how they were built.
  components_.clear();
  children_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  runtime_.OnActivityChanged(*this);
}

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

int SceneObject::sceneId() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->sceneId_;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || destroyed_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose and scene number depend on the old ancestors, so they are read before the
  // object is detached.
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  const int scene = sceneId();
  std::unique_ptr<SceneObject> self = runtime_.DetachOwned(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    sceneId_ = scene;
    runtime_.roots_.push_back(std::move(self));
  }
  // Needed even when the local pose stays: the new ancestors may carry lower numbers, and the
  // chain's highest would then still match the old caches.
  transform_.MarkChanged();
  if (keepWorldPose) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3(1.f);
    // Divides axis by axis: a world scale of 2 under a parent of scale 4 becomes 0.5 locally.
    transform_.SetLocalScale(worldScale / parentScale);
  }
  // Comes last, as the new ancestors may differ in activity and life-cycle calls must see the
  // finished move.
  runtime_.OnActivityChanged(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component, const HookRuns& runs) {
  Component& c = *component;
  // The back pointers and ownership are in place before the runtime is told, since it may call
  // into the component at once.
  c.object_ = this;
  c.runtime_ = &runtime_;
  components_.push_back(std::move(component));
  runtime_.OnAttached(c, runs);
}

bool SceneObject::IsDestroyed(const Component* c) { return c->destroyed(); }

}  // namespace engine
