#include "platform/engine/io/preferences.h"
#include "platform/engine/objects/runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/base/reserve_room.h"
#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeOptions options) : paths_(AppPaths::Resolve(options.dataFolder)), random_(options.seed) {
  if (g_current) {
    std::fprintf(stderr, "a second Runtime was created while one exists; destroy the first one first\n");
    std::abort();
  }
  folderLock_ = PrepareDataFolder(paths_.dataFolder);
  preferences_ = std::make_unique<Preferences>(paths_.dataFolder / "preferences.json");
  ReserveFrameBuffers();
  // Room for the systems made on first use, so that one first used in play does not grow the list.
  systems_.reserve(64);
  g_current = this;
}

Runtime::~Runtime() {
  DestroyAllExcept(kPersistentScene - 1);
  FlushDestroyed();
  systemLookups_.clear();
  systems_.clear();
  systemLookups_.clear();
  g_current = nullptr;
}

// Room for what a busy frame destroys and walks, so that play does not grow
// these lists; a bigger frame grows them once and they keep the room.
void Runtime::ReserveFrameBuffers() {
  constexpr size_t kRoom = 256;
  for (auto* list : {&activityComponents_, &destroyingComponents_, &endOfFrameComponentDestroys_}) list->reserve(kRoom);
  for (auto* list : {&activityChildren_, &destroyingObjects_, &endOfFrameDestroys_}) list->reserve(kRoom);
  teardownObjects_.reserve(kRoom);
  teardownComponents_.reserve(kRoom);
  timedDestroys_.reserve(kRoom);
  deadObjects_.reserve(kRoom);
  deadComponents_.reserve(kRoom);
}

// What play may spawn beyond what it has destroyed before its lists, the size
// pools or the handle table need the heap. A spawn in play takes this room; a
// destroyed object's returns to the pools and lists it came from.
void Runtime::KeepRoomForSpawns() {
  ReserveRoom(roots_, kSpawnRoom);
  ReserveRoom(builtComponents_, kSpawnRoom);
  ReserveRoom(joining_, kSpawnRoom);
  ReserveRoom(starting_, kSpawnRoom);
  ReserveRoom(framers_, kSpawnRoom);
  ReserveRoom(lateFramers_, kSpawnRoom);
  ReserveRoom(steppers_, kSpawnRoom);
  HandleTable::Instance().KeepRoom(2 * kSpawnRoom);
  component_storage::KeepRoom(kSpawnRoom);
  ForEachSystem([](System& s) { s.OnSceneLoaded(); });
}

Runtime& Runtime::Current() {
  if (!g_current) {
    std::fprintf(stderr, "Runtime::Current() called with no Runtime alive\n");
    std::abort();
  }
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

// Objects ---------------------------------------------------------------

SceneObject* Runtime::CreateObject(std::string name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject* o = owned.get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    o->sceneId_ = scenes_.activeSceneId();
    roots_.push_back(std::move(owned));
  }
  o->activeInHierarchy_ = !parent || parent->activeInHierarchy_;
  return o;
}

// A build started by one of the calls here awakens its own components and
// leaves the list as it found it, so entries are read by index, afresh.
void Runtime::EndBuild(size_t from) {
  if (--buildDepth_ > 0) return;
  const size_t end = builtComponents_.size();
  for (size_t i = from; i < end; ++i)
    if (Component* c = builtComponents_[i].get(); c && c->object().activeInHierarchy()) Awaken(*c);
  builtComponents_.erase(builtComponents_.begin() + static_cast<std::ptrdiff_t>(from), builtComponents_.end());
}

SceneObject* Runtime::Spawn(const Prefab& prefab, SceneObject* parent) {
  SceneObject* o = nullptr;
  Build([&] {
    o = prefab(*this);
    if (o && parent) o->SetParent(parent, false);
  });
  return o;
}

SceneObject* Runtime::Spawn(const Prefab& prefab, const Vec3& position, const Quat& rotation, SceneObject* parent) {
  SceneObject* o = nullptr;
  Build([&] {
    o = prefab(*this);
    if (!o) return;
    if (parent) o->SetParent(parent, true);
    o->transform().SetPositionAndRotation(position, rotation);
  });
  return o;
}

void Runtime::Destroy(SceneObject* object) {
  if (object && !object->destroyed_) endOfFrameDestroys_.emplace_back(object);
}

void Runtime::Destroy(SceneObject* object, float scaledSeconds) {
  if (object && !object->destroyed_) timedDestroys_.push_back({object, time_.time + scaledSeconds});
}

void Runtime::Destroy(Component* component) {
  if (component && !component->destroyed_) endOfFrameComponentDestroys_.emplace_back(component);
}

void Runtime::DestroyNow(SceneObject* object) {
  if (!object || object->destroyed_) return;
  Teardown(*object);
  deadObjects_.push_back(DetachOwned(*object));
}

void Runtime::DestroyNow(Component* component) {
  if (!component || component->destroyed_) return;
  TeardownComponent(*component);
  auto& list = component->object_->components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == component) {
      deadComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

void Runtime::KeepAcrossLoads(SceneObject* object) {
  if (object) object->root()->sceneId_ = kPersistentScene;
}

namespace {
SceneObject* FindNamed(const component_storage::PooledVector<std::unique_ptr<SceneObject>>& objects, const std::string& name) {
  for (const auto& o : objects) {
    if (!o->activeInHierarchy()) continue;
    if (o->name() == name) return o.get();
    if (SceneObject* found = FindNamed(o->children(), name)) return found;
  }
  return nullptr;
}
}  // namespace

SceneObject* Runtime::FindObject(const std::string& name) const { return FindNamed(roots_, name); }

std::unique_ptr<SceneObject> Runtime::DetachOwned(SceneObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == &object) {
      std::unique_ptr<SceneObject> owned = std::move(*it);
      list.erase(it);
      object.parent_ = nullptr;
      return owned;
    }
  assert(false && "object missing from its owner's list");
  return nullptr;
}

// Life cycle ----------------------------------------------------------------

void Runtime::OnAttached(Component& c, const HookRuns& runs) {
  c.sequence_ = nextSequence_++;
  joining_.push_back({&c, &runs});
  if (building()) builtComponents_.emplace_back(&c);
  else if (c.object_->activeInHierarchy_) Awaken(c);
}

void Runtime::Awaken(Component& c) {
  if (c.destroyed_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreate();
  }
  if (c.destroyed_ || !c.object_->activeInHierarchy_) return;
  if (c.enabled_ && !c.active_) {
    c.active_ = true;
    startDue_ = true;
    c.OnActivate();
  }
}

void Runtime::Sleep(Component& c) {
  if (c.active_) {
    c.active_ = false;
    c.OnDeactivate();
  }
  routines_.StopAll(c);
}

namespace {
// A snapshot of an object's list on top of a stack the runtime keeps, taken off
// again when it goes: nested walks share one buffer, and a walk allocates
// nothing once the stack has room. Entries are read by index, afresh each
// time, as a nested walk may move the stack.
template <class Item>
class StackSnapshot {
 public:
  template <class Source>
  StackSnapshot(std::vector<Item>& stack, const Source& source) : stack_(stack), from_(stack.size()) {
    for (const auto& owned : source) stack.emplace_back(owned.get());
    size_ = stack.size() - from_;
  }
  ~StackSnapshot() { stack_.resize(from_); }
  StackSnapshot(const StackSnapshot&) = delete;
  StackSnapshot& operator=(const StackSnapshot&) = delete;
  size_t size() const { return size_; }
  Item& operator[](size_t i) { return stack_[from_ + i]; }

 private:
  std::vector<Item>& stack_;
  size_t from_;
  size_t size_;
};
}  // namespace

void Runtime::OnActivityChanged(SceneObject& o) {
  const bool now = !o.destroyed_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  if (now == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = now;
  {
    StackSnapshot components(activityComponents_, o.components_);
    for (size_t i = 0; i < components.size(); ++i) {
      if (o.activeInHierarchy_ != now) return;  // a callback flipped it back; that call did the rest
      Component* c = components[i].get();
      if (!c) continue;
      if (!now) Sleep(*c);
      else if (!building() || c->created_) Awaken(*c);
    }
  }
  StackSnapshot children(activityChildren_, o.children_);
  for (size_t i = 0; i < children.size(); ++i) {
    if (o.activeInHierarchy_ != now) return;
    if (SceneObject* child = children[i].get()) OnActivityChanged(*child);
  }
}

void Runtime::Teardown(SceneObject& o) {
  {
    StackSnapshot children(teardownObjects_, o.children_);
    for (size_t i = 0; i < children.size(); ++i)
      if (!children[i]->destroyed_) Teardown(*children[i]);
  }
  {
    StackSnapshot components(teardownComponents_, o.components_);
    for (size_t i = 0; i < components.size(); ++i) TeardownComponent(*components[i]);
  }
  o.activeInHierarchy_ = false;
  o.MarkDestroyed();
}

void Runtime::TeardownComponent(Component& c) {
  if (c.destroyed_) return;
  c.destroyed_ = true;
  destroyedSinceFlush_ = true;
  if (c.active_) {
    c.active_ = false;
    c.OnDeactivate();
  }
  routines_.StopAll(c);
  delayedCalls_.Cancel(c);
  if (c.created_) c.OnDestroy();
  c.Untrack();
}

void Runtime::DestroyAllExcept(int keptScene) {
  std::vector<SceneObject*> doomed;
  for (const auto& root : roots_)
    if (root->sceneId_ != keptScene) doomed.push_back(root.get());
  for (SceneObject* o : doomed)
    if (!o->destroyed_) Teardown(*o);
  // One pass takes the torn-down roots out of the list (one removal per root
  // would move the rest of the list each time).
  auto kept = roots_.begin();
  for (auto& root : roots_) {
    if (root->destroyed_) deadObjects_.push_back(std::move(root));
    else *kept++ = std::move(root);
  }
  roots_.erase(kept, roots_.end());
}

// Frame loop -----------------------------------------------------------------

namespace {
// Inserts by attachment order; a component started late lands where it was attached.
void InsertInOrder(std::vector<PhaseEntry>& list, PhaseEntry entry, uint64_t (*sequence)(const Component*)) {
  if (list.empty() || sequence(list.back().component) < sequence(entry.component)) {
    list.push_back(entry);
    return;
  }
  const auto at = std::lower_bound(list.begin(), list.end(), entry, [&](const PhaseEntry& a, const PhaseEntry& b) {
    return sequence(a.component) < sequence(b.component);
  });
  list.insert(at, entry);
}
}  // namespace

// Waiting components only start once active, so the pass is skipped until
// one joins or becomes active: inactive ones can wait for many frames.
void Runtime::StartNewComponents() {
  if (!startDue_) return;
  startDue_ = false;
  const auto sequence = [](const Component* c) { return c->sequence_; };
  bool anyStarted = false;
  const size_t count = starting_.size();
  for (size_t i = 0; i < count; ++i) {
    const auto [c, runs] = starting_[i];
    if (c->started_ || !c->active_) continue;
    c->started_ = true;
    anyStarted = true;
    c->OnStart();
    if (c->destroyed_) continue;
    if (c->hooks_ & Component::kFrameHook) InsertInOrder(framers_, {c, runs->frame}, sequence);
    if (c->hooks_ & Component::kLateFrameHook) InsertInOrder(lateFramers_, {c, runs->lateFrame}, sequence);
    if (c->hooks_ & Component::kPhysicsStepHook) InsertInOrder(steppers_, {c, runs->physicsStep}, sequence);
  }
  if (anyStarted) std::erase_if(starting_, [](const Joining& j) { return j.component->started_; });
}

// The list does not change during the walk: components start, and leave the
// lists, only between the phases.
template <uint8_t bit>
void Runtime::VisitPhase(std::vector<PhaseEntry>& list) {
  bool dropped = false;
  PhaseEntry* const end = list.data() + list.size();
  for (PhaseEntry* at = list.data(); at != end;) at = at->run(at, end, dropped);
  if (dropped) std::erase_if(list, [](const PhaseEntry& e) { return !(e.component->hooks_ & bit); });
}

void Runtime::Step(float unscaledDelta) {
  inFrame_ = true;
  startDue_ |= !joining_.empty();
  starting_.insert(starting_.end(), joining_.begin(), joining_.end());
  joining_.clear();

  Time& t = time_;
  t.frameCount++;
  const float unscaled = std::clamp(unscaledDelta, 0.f, t.maximumDeltaTime);
  t.unscaledDeltaTime = unscaled;
  t.scaledDelta = unscaled * std::max(0.f, t.timeScale);
  t.time += t.scaledDelta;
  t.unscaledTime += unscaled;

  ForEachSystem([&](System& s) { s.OnInput(); });

  // Fixed physics steps from an accumulator of scaled time, at most as many as
  // the longest accepted frame holds; the rest of a longer backlog is dropped.
  physicsAccumulator_ += t.scaledDelta;
  const float step = std::max(t.fixedDeltaTime, 1e-4f);
  const int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / step)));
  int steps = 0;
  while (physicsAccumulator_ + 1e-9 >= step && steps < maxSteps) {
    t.inPhysicsStep = true;
    t.fixedTime += step;
    VisitPhase<Component::kPhysicsStepHook>(steppers_);
    ForEachSystem([&](System& s) { s.OnPhysicsStep(step); });
    t.inPhysicsStep = false;
    physicsAccumulator_ -= step;
    ++steps;
  }
  if (steps == maxSteps && physicsAccumulator_ >= step) physicsAccumulator_ = 0.0;

  StartNewComponents();
  VisitPhase<Component::kFrameHook>(framers_);

  routines_.Tick(false);
  delayedCalls_.Tick();
  ForEachSystem([&](System& s) { s.OnAfterRoutines(); });

  VisitPhase<Component::kLateFrameHook>(lateFramers_);
  ForEachSystem([&](System& s) { s.OnAfterLateFrame(); });
  ForEachSystem([&](System& s) { s.OnRender(); });

  routines_.Tick(true);
  EndOfFrame();
  inFrame_ = false;
}

void Runtime::EndOfFrame() {
  for (size_t i = 0; i < timedDestroys_.size(); ++i)
    if (timedDestroys_[i].due <= time_.time) {
      if (SceneObject* o = timedDestroys_[i].object.get()) endOfFrameDestroys_.emplace_back(o);
      timedDestroys_[i].object.reset();
    }
  std::erase_if(timedDestroys_, [](const TimedDestroy& d) { return !d.object; });

  // Destruction may queue more destruction; run until nothing is left.
  while (!endOfFrameDestroys_.empty() || !endOfFrameComponentDestroys_.empty()) {
    // Swapped with kept buffers, so both keep their capacity from frame to frame.
    destroyingObjects_.swap(endOfFrameDestroys_);
    for (const Ref<SceneObject>& ref : destroyingObjects_) DestroyNow(ref.get());
    destroyingObjects_.clear();
    destroyingComponents_.swap(endOfFrameComponentDestroys_);
    for (const Ref<Component>& ref : destroyingComponents_) DestroyNow(ref.get());
    destroyingComponents_.clear();
  }
  scenes_.EndOfFrame();
  FlushDestroyed();
}

void Runtime::FlushDestroyed() {
  if (destroyedSinceFlush_) {
    auto gone = [](const auto& entry) { return entry.component->destroyed_; };
    for (auto* list : {&joining_, &starting_}) std::erase_if(*list, gone);
    for (auto* list : {&framers_, &lateFramers_, &steppers_}) std::erase_if(*list, gone);
    destroyedSinceFlush_ = false;
  }
  deadComponents_.clear();
  deadObjects_.clear();
}

}  // namespace engine
