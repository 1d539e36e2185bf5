// Scene objects and their transforms. An object owns its children and its
// components; the runtime owns the root objects. Activity in the hierarchy
// follows the parents: an object is active in the hierarchy when it and every
// ancestor are active. Changing activity runs the life-cycle calls of the
// affected components at once, inside the call.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/base/math.h"
#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/phase_runs.h"

namespace engine {

class Component;
class SceneObject;
class Runtime;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(const Quat& r) {
    localRotation_ = glm::normalize(r);
    MarkChanged();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkChanged();
  }
  Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(FromEuler(d)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& world);
  void SetRotation(const Quat& world);
  void SetPositionAndRotation(const Vec3& p, const Quat& r);
  Vec3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& d) { SetRotation(FromEuler(d)); }

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  Mat4 localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Turns by Euler angles in the object's own frame.
  void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(localRotation_ * FromEuler(localEulerDegrees)); }
  void LookAt(const Vec3& worldTarget, const Vec3& up = kUp);

  // Hierarchy, forwarded to the owning object.
  Transform* parent() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  // Re-parents; with keepWorldPose the world position and rotation stay as they were.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  // Finds a direct child by name, or a descendant by a path "a/b/c".
  Transform* Find(const std::string& path) const;

  // Change numbers, for systems that mirror poses (physics): every change of a
  // local pose, scale or parent takes the next number of one process-wide
  // counter. A world pose is unchanged since number N while neither this
  // transform nor any ancestor carries a number above N.
  uint64_t changeNumber() const { return changeNumber_; }
  static uint64_t latestChangeNumber() { return latestChangeNumber_; }

 private:
  friend class SceneObject;
  void MarkChanged() { changeNumber_ = ++latestChangeNumber_; }
  // The highest change number of this transform and its ancestors: the world
  // pose is what it was when this number was.
  uint64_t ChainChangeNumber() const;

  inline static uint64_t latestChangeNumber_ = 0;
  SceneObject& owner_;
  uint64_t changeNumber_ = ++latestChangeNumber_;
  Vec3 localPosition_{0.f};
  Quat localRotation_ = IdentityRotation();
  Vec3 localScale_{1.f};
  // The world matrix and rotation as of a chain change number, so reading the
  // pose of an unmoved object multiplies nothing. Main thread only.
  mutable Mat4 world_{1.f};
  mutable Quat worldRotation_ = IdentityRotation();
  mutable uint64_t worldAt_ = 0;
  mutable uint64_t worldRotationAt_ = 0;
};

// Objects come from the size pools, as components do.
class SceneObject : public Tracked, public component_storage::PoolAllocated {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  Runtime& runtime() const { return runtime_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }

  SceneObject* parent() const { return parent_; }
  const component_storage::PooledVector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  SceneObject* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  // Re-parents (nullptr: to the root of the object's scene).
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  SceneObject* root();
  // Scene this object belongs to (its root's); kPersistentScene once marked to survive loads.
  int sceneId() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), HookRunsOf<T>());
    return raw;
  }
  const component_storage::PooledVector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyed(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsDestroyed(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object included. Inactive objects count only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    KindsNotFound misses;
    return FindInChildren<T>(includeInactive, misses);
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  // This object first, then each ancestor in turn.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }

 private:
  friend class Runtime;
  friend class Transform;
  friend class Component;

  void Attach(std::unique_ptr<Component> component, const HookRuns& runs);
  static bool IsDestroyed(const Component* c);
  // The kinds of component a walk down the hierarchy has seen not to be the
  // kind it looks for, so that it casts each kind once instead of every
  // component: a failed cast compares type names up the whole class chain.
  class KindsNotFound {
   public:
    bool Has(const std::type_info& kind) const {
      return std::find(kinds_.begin(), kinds_.begin() + count_, &kind) != kinds_.begin() + count_;
    }
    void Add(const std::type_info& kind) {
      kinds_[next_] = &kind;
      next_ = (next_ + 1) % kinds_.size();
      count_ = std::min(count_ + 1, kinds_.size());
    }

   private:
    std::array<const std::type_info*, 32> kinds_{};
    size_t count_ = 0;
    size_t next_ = 0;
  };
  template <class T>
  static T* MatchOf(Component& c, KindsNotFound& misses);
  template <class T>
  T* FindInChildren(bool includeInactive, KindsNotFound& misses) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
      if (T* t = MatchOf<T>(*c, misses); t && !IsDestroyed(c.get())) return t;
    for (const auto& child : children_)
      if (T* t = child->FindInChildren<T>(includeInactive, misses)) return t;
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    KindsNotFound misses;
    CollectInChildren(out, includeInactive, misses);
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, KindsNotFound& misses) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (T* t = MatchOf<T>(*c, misses); t && !IsDestroyed(c.get())) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive, misses);
  }
  void RefreshActivity();
  void MarkDestroyed() {
    destroyed_ = true;
    Untrack();
  }

  Runtime& runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  int sceneId_ = 0;  // for roots
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  component_storage::PooledVector<std::unique_ptr<SceneObject>> children_;
  component_storage::PooledVector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
