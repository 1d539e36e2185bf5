// Components and their life cycle, in this order:
//   OnCreate     once, when its object is first active in the hierarchy;
//   OnActivate   each time it becomes enabled and active in the hierarchy;
//   OnStart      once, before its first frame;
//   OnFrame, OnLateFrame (after every OnFrame), OnPhysicsStep, OnContact;
//   OnDeactivate each time it stops being enabled and active;
//   OnDestroy    once, when destroyed (only if OnCreate ran).
// Activating an object runs the pending OnCreate and OnActivate at once, inside
// the call. A component also owns its timed routines and its delayed calls
// (named operations called after a delay).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/base/interned_name.h"
#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/phase_runs.h"
#include "platform/engine/objects/routine.h"
#include "platform/engine/objects/scene_object.h"

namespace engine {

struct Contact;
class Runtime;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  // Components live in the component storage, beside others of their size.
  static void* operator new(std::size_t size) { return component_storage::Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept { component_storage::Release(memory, size); }
  static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
  static void operator delete(void* memory, std::size_t size, std::align_val_t alignment) noexcept {
    ::operator delete(memory, size, alignment);
  }

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Runtime& runtime() const { return *runtime_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return active_; }
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

  // Routines.
  RoutineHandle StartRoutine(Routine routine, std::string_view name = {});
  // Starts the routine registered under `name`; logs and returns an empty handle when none is.
  RoutineHandle StartRoutine(const std::string& name);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Delayed calls of the operations registered under a name.
  void Invoke(std::string_view operation, float scaledSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view operation) const;
  // Calls a registered operation now; false (and a log line) when there is none.
  bool CallOperation(std::string_view operation);
  bool HasOperation(std::string_view operation) const { return FindOperation(operation) != nullptr; }

  // Life cycle, overridden by components. The per-frame hooks' own bodies
  // note that the component does not override them, so the frame loop stops
  // visiting it in that phase after the first call; an override must not call them.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnStart() {}
  virtual void OnFrame() { hooks_ &= ~kFrameHook; }
  virtual void OnLateFrame() { hooks_ &= ~kLateFrameHook; }
  virtual void OnPhysicsStep() { hooks_ &= ~kPhysicsStepHook; }
  virtual void OnContact(const Contact&) {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}

 protected:
  // Registers an operation that Invoke and scene wiring can call by name.
  template <class F>
    requires std::is_invocable_r_v<void, F&>
  void RegisterOperation(std::string_view name, F fn) {
    names().operations[InternedName(name)] = [fn](Component&) { fn(); };
  }
  template <class C>
  void RegisterOperation(std::string_view name, void (C::*method)()) {
    names().operations[InternedName(name)] = [method](Component& self) { (static_cast<C&>(self).*method)(); };
  }
  // Registers a routine that StartRoutine(name) can start.
  template <class C>
  void RegisterRoutine(std::string_view name, Routine (C::*method)()) {
    names().routines[InternedName(name)] = [method](Component& self) { return (static_cast<C&>(self).*method)(); };
  }

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class RoutineScheduler;
  friend struct PhaseRunner;

  static constexpr uint8_t kFrameHook = 1, kLateFrameHook = 2, kPhysicsStepHook = 4;

  // The small fields come last, so a derived type's first fields can share their word.
  SceneObject* object_ = nullptr;
  Runtime* runtime_ = nullptr;  // the object's, kept here so a per-frame hook need not reach the object
  uint64_t sequence_ = 0;  // attachment order, which the frame loop keeps
  // The operations and routines registered by name, apart from the fields a
  // per-frame hook reads, and only for the components that register any.
  // Keys are interned names; the callables take their component, so that a
  // method's wrapper fits the callable's own room. Everything here comes from
  // the component size pools: a component created in play registers without
  // a heap call.
  template <class Call>
  using NameMap = std::map<std::string_view, std::function<Call>, std::less<>,
                           component_storage::PoolAllocator<std::pair<const std::string_view, std::function<Call>>>>;
  struct Names : component_storage::PoolAllocated {
    NameMap<void(Component&)> operations;
    NameMap<Routine(Component&)> routines;
  };
  Names& names() {
    if (!names_) names_ = std::make_unique<Names>();
    return *names_;
  }
  const std::function<void(Component&)>* FindOperation(std::string_view operation) const;
  std::unique_ptr<Names> names_;
  int routineCount_ = 0;
  uint8_t hooks_ = kFrameHook | kLateFrameHook | kPhysicsStepHook;  // per-frame hooks it may override
  bool enabled_ = true;
  bool active_ = false;   // OnActivate delivered and not yet undone
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

// The run functions of HookRunsOf<T>: a hook of T in reach here (public) is
// called by its qualified name, which a type created as exactly T resolves to
// its final override without the virtual table.
struct PhaseRunner {
  template <class T>
  static void Frame(Component& c) {
    if constexpr (requires(T& t) { t.T::OnFrame(); }) static_cast<T&>(c).T::OnFrame();
    else c.OnFrame();
  }
  template <class T>
  static void LateFrame(Component& c) {
    if constexpr (requires(T& t) { t.T::OnLateFrame(); }) static_cast<T&>(c).T::OnLateFrame();
    else c.OnLateFrame();
  }
  template <class T>
  static void PhysicsStep(Component& c) {
    if constexpr (requires(T& t) { t.T::OnPhysicsStep(); }) static_cast<T&>(c).T::OnPhysicsStep();
    else c.OnPhysicsStep();
  }

  // Whether the hook T names is declared below Component, so that a call
  // never reaches the base hook and the walk need not look for a drop.
  template <class T>
  static constexpr bool kOverridesFrame =
      requires { requires !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>; };
  template <class T>
  static constexpr bool kOverridesLateFrame =
      requires { requires !std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>; };
  template <class T>
  static constexpr bool kOverridesPhysicsStep =
      requires { requires !std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>; };

  template <void (*call)(Component&), uint8_t bit, bool overrides>
  static PhaseEntry* Run(PhaseEntry* at, PhaseEntry* end, bool& dropped) {
    const PhaseRun self = at->run;
    bool anyDropped = false;
    for (; at != end && at->run == self; ++at) {
      Component& c = *at->component;
      if (!c.active_) continue;
      call(c);
      if constexpr (!overrides) anyDropped |= !(c.hooks_ & bit);
    }
    dropped |= anyDropped;
    return at;
  }

  template <class T>
  static const HookRuns& RunsOf() {
    static constexpr HookRuns runs{&Run<&Frame<T>, Component::kFrameHook, kOverridesFrame<T>>,
                                   &Run<&LateFrame<T>, Component::kLateFrameHook, kOverridesLateFrame<T>>,
                                   &Run<&PhysicsStep<T>, Component::kPhysicsStepHook, kOverridesPhysicsStep<T>>};
    return runs;
  }
};

template <class T>
const HookRuns& HookRunsOf() {
  return PhaseRunner::RunsOf<T>();
}

template <class T>
T* SceneObject::MatchOf(Component& c, KindsNotFound& misses) {
  const std::type_info& kind = typeid(c);
  if (misses.Has(kind)) return nullptr;
  T* t = dynamic_cast<T*>(&c);
  if (!t) misses.Add(kind);
  return t;
}

}  // namespace engine
