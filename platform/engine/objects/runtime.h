// The runtime: owns the scene objects of the loaded scenes, the frame loop and
// the engine's services (time, random generator, preferences, scenes, routines,
// delayed calls) and the systems that plug into the frame (physics, tweens, ...).
// One runtime exists at a time; Runtime::Current() reaches it.
//
// One frame, Step(), in this order: input, physics steps, OnStart for new
// components, OnFrame, due routines and delayed calls, systems after routines
// (tweens), OnLateFrame, systems after the late frame, rendering, end-of-frame
// routines, then deferred destruction and scene loads. Objects created during a
// frame join the next frame's walk; destroyed memory is released at the frame's end.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/io/app_paths.h"
#include "platform/engine/io/data_folder.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/delayed_call.h"
#include "platform/engine/objects/random.h"
#include "platform/engine/objects/routine.h"
#include "platform/engine/objects/scene.h"
#include "platform/engine/objects/scene_object.h"
#include "platform/engine/objects/screen.h"
#include "platform/engine/objects/time.h"

namespace engine {

class Preferences;

inline constexpr int kPersistentScene = -1;

// Builds a fresh copy of a template object; Spawn places it and runs its life cycle.
using Prefab = std::function<SceneObject*(Runtime&)>;

// A part of the engine that runs at fixed points of the frame.
class System {
 public:
  virtual ~System() = default;
  virtual void OnInput() {}
  virtual void OnPhysicsStep(float /*stepSeconds*/) {}
  virtual void OnAfterRoutines() {}
  virtual void OnAfterLateFrame() {}
  virtual void OnRender() {}
  // Before a scene load destroys the old scene's objects.
  virtual void OnSceneUnload() {}
  // Once a scene is built: the place to make room for what play will add, so
  // that a spawn in play finds its lists and buffers ready.
  virtual void OnSceneLoaded() {}
};

struct RuntimeOptions {
  std::filesystem::path dataFolder;  // empty: resolved from the environment
  uint64_t seed = 1;
};

class Runtime {
 public:
  // Makes the data folder ready and loads the preferences; throws DataError
  // when either cannot be used.
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  // Size of the screen in pixels; the window sets it, headless runs keep 1920x1080.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Random& random() { return random_; }
  Preferences& preferences() { return *preferences_; }
  const AppPaths& paths() const { return paths_; }
  // Where the game's files go from now on (a sandboxed replay's folder, and back);
  // the preferences stay the store they are.
  void SetDataFolder(const std::filesystem::path& folder) { paths_.dataFolder = folder; }
  SceneLoader& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }

  // Objects.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // Runs `build`; the life cycle of what it creates runs once it returns, so
  // fields can be set first (what a scene file does elsewhere).
  template <class F>
  void Build(F&& build) {
    const size_t from = BeginBuild();
    build();
    EndBuild(from);
  }
  SceneObject* Spawn(const Prefab& prefab, SceneObject* parent = nullptr);
  SceneObject* Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, SceneObject* parent = nullptr);
  // Destroys at the end of the frame.
  void Destroy(SceneObject* object);
  void Destroy(SceneObject* object, float scaledSeconds);
  void Destroy(Component* component);
  // Destroys now: life-cycle calls run and handles read empty before this returns.
  void DestroyNow(SceneObject* object);
  void DestroyNow(Component* component);
  // Marks the object's root to survive scene loads.
  void KeepAcrossLoads(SceneObject* object);

  const component_storage::PooledVector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
  // First root-first, depth-first object with this name that is active in the hierarchy.
  SceneObject* FindObject(const std::string& name) const;
  // First component of type T on an object active in the hierarchy, in all loaded scenes.
  template <class T>
  T* FindFirst() const {
    for (const auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const {
    std::vector<T*> out;
    FindAll(out, includeInactive);
    return out;
  }
  // As above into `out` (cleared first), so a caller that searches every frame can reuse its list.
  template <class T>
  void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    for (const auto& root : roots_) root->CollectInChildren(out, includeInactive);
  }

  // Frame loop.
  void Step(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  // Components the frame loop visits in its per-frame phases (those that
  // override OnFrame, OnLateFrame or OnPhysicsStep), counted once per phase.
  size_t walkedComponentCount() const { return framers_.size() + lateFramers_.size() + steppers_.size(); }

  // Systems, created on first use and kept for the runtime's life. A lookup
  // searches once per type and remembers the answer until a system is added.
  template <class S>
  S& system() {
    if (S* found = findSystem<S>()) return *found;
    auto created = std::make_unique<S>(*this);
    S& ref = *created;
    AddSystem(std::move(created));
    return ref;
  }
  template <class S>
  S* findSystem() const {
    const size_t slot = SystemSlot<S>();
    if (slot < systemLookups_.size() && systemLookups_[slot].known) return static_cast<S*>(systemLookups_[slot].found);
    S* found = nullptr;
    for (auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    if (slot >= systemLookups_.size()) systemLookups_.resize(slot + 1);
    systemLookups_[slot] = {found, true};
    return found;
  }
  void AddSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
    systemLookups_.clear();
  }

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneLoader;

  // Life cycle.
  void OnAttached(Component& component, const HookRuns& runs);
  void OnActivityChanged(SceneObject& object);
  void Awaken(Component& component);
  void Sleep(Component& component);
  void Teardown(SceneObject& object);
  void TeardownComponent(Component& component);
  void DestroyAllExcept(int keptScene);
  void EndOfFrame();
  void FlushDestroyed();
  bool building() const { return buildDepth_ > 0; }
  // The outermost build awakens, at its end, what was attached from `from` on.
  size_t BeginBuild() {
    ++buildDepth_;
    return builtComponents_.size();
  }
  void EndBuild(size_t from);
  // After a scene is built: room for what play spawns before it destroys anything.
  void KeepRoomForSpawns();
  // Calls `call` on every system by index, so a system created during the walk
  // (a callback reaching runtime.system<S>() for the first time) is safe and joins it.
  template <class F>
  void ForEachSystem(F call) {
    for (size_t i = 0; i < systems_.size(); ++i) call(*systems_[i]);
  }
  std::unique_ptr<SceneObject> DetachOwned(SceneObject& object);
  // A number per system type asked for, an index into systemLookups_.
  static size_t NextSystemSlot() {
    static size_t next = 0;
    return next++;
  }
  template <class S>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  void ReserveFrameBuffers();
  void StartNewComponents();
  // Calls the hook of `list` on its active components, run by run; drops
  // those whose call reached the base hook (`bit` cleared), as they do not override it.
  template <uint8_t bit>
  void VisitPhase(std::vector<PhaseEntry>& list);

  AppPaths paths_;
  DataFolderLock folderLock_;  // held for the runtime's life
  Time time_;
  Screen screen_;
  Random random_;
  std::unique_ptr<Preferences> preferences_;
  SceneLoader scenes_{*this};
  RoutineScheduler routines_{time_};
  DelayedCalls delayedCalls_{time_};
  std::vector<std::unique_ptr<System>> systems_;
  struct SystemLookup {
    void* found = nullptr;  // the S* the search gave, or null
    bool known = false;
  };
  mutable std::vector<SystemLookup> systemLookups_;

  component_storage::PooledVector<std::unique_ptr<SceneObject>> roots_;
  // The frame loop's lists, each in attachment order: components attached
  // since the last frame, those waiting for their OnStart, and the started ones
  // that override each per-frame hook.
  struct Joining {
    Component* component;
    const HookRuns* runs;  // of its type, for the phase lists it joins once started
  };
  std::vector<Joining> joining_;
  std::vector<Joining> starting_;
  bool startDue_ = false;  // one of starting_ may have become active since the last start pass
  std::vector<PhaseEntry> framers_;
  std::vector<PhaseEntry> lateFramers_;
  std::vector<PhaseEntry> steppers_;
  uint64_t nextSequence_ = 0;
  bool destroyedSinceFlush_ = false;
  std::vector<Ref<Component>> builtComponents_;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  double physicsAccumulator_ = 0.0;

  struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
  };
  std::vector<TimedDestroy> timedDestroys_;
  std::vector<Ref<SceneObject>> endOfFrameDestroys_;
  std::vector<Ref<Component>> endOfFrameComponentDestroys_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
  // Kept scratch of the frame's walks (see OnActivityChanged and EndOfFrame).
  std::vector<Ref<Component>> activityComponents_;
  std::vector<Ref<SceneObject>> activityChildren_;
  std::vector<SceneObject*> teardownObjects_;
  std::vector<Component*> teardownComponents_;
  std::vector<Ref<SceneObject>> destroyingObjects_;
  std::vector<Ref<Component>> destroyingComponents_;
};

}  // namespace engine
