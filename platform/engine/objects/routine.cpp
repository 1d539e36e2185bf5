#include "platform/engine/objects/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/engine/base/log.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/objects/time.h"

namespace engine {

coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.task) p.task->current = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  // The game raises no exceptions of its own; one escaping a routine is a bug.
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "routine threw: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "routine threw an unknown exception\n");
  }
  std::terminate();
}

coro::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  child.promise().task = task;
  child.promise().continuation = parent;
  if (task) task->current = child;
  return child;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineTask::~RoutineTask() {
  if (root) root.destroy();
}

bool RoutineHandle::running() const {
  auto t = task_.lock();
  return t && !t->done;
}

namespace {
RoutineTask& TaskOf(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  // Awaiting outside a started routine cannot be resumed by anyone.
  if (!t) {
    std::fprintf(stderr, "a routine waited before it was started with Component::StartRoutine\n");
    std::terminate();
  }
  return *t;
}
const Time& Now() { return Runtime::Current().time(); }
void Begin(Routine::Handle h, WaitKind kind) {
  RoutineTask& t = TaskOf(h);
  t.current = h;
  t.wait = {};
  t.wait.kind = kind;
  t.wait.frame = Now().frameCount;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  Begin(h, WaitKind::ScaledSeconds);
  TaskOf(h).wait.until = Now().time + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  Begin(h, WaitKind::RealSeconds);
  TaskOf(h).wait.until = Now().unscaledTime + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const { Begin(h, WaitKind::NextFrame); }
void EndOfFrame::await_suspend(Routine::Handle h) const { Begin(h, WaitKind::EndOfFrame); }
void WaitUntil::await_suspend(Routine::Handle h) const {
  Begin(h, WaitKind::Condition);
  TaskOf(h).wait.condition = condition;
}
void WaitRoutine::await_suspend(Routine::Handle h) const {
  Begin(h, WaitKind::Task);
  TaskOf(h).wait.other = handle.task();
}

RoutineScheduler::~RoutineScheduler() { tasks_.clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  auto task = std::make_shared<RoutineTask>();
  task->owner = &owner;
  task->ownerRaw = &owner;
  task->name = std::move(name);
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->current = task->root;
  owner.routineCount_++;
  tasks_.push_back(task);
  Resume(task);
  return RoutineHandle(task);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineTask>& t) {
  t->running = true;
  t->wait = {};
  t->current.resume();
  t->running = false;
  if (t->done || t->stopRequested) Finish(*t);
}

void RoutineScheduler::Finish(RoutineTask& t) {
  if (t.root) {
    t.root.destroy();
    t.root = nullptr;
  }
  t.done = true;
  // The owner's memory outlives its routines: destroying a component stops them first.
  if (t.ownerRaw) t.ownerRaw->routineCount_--;
  t.owner.reset();
  t.ownerRaw = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto t = handle.task().lock();
  if (!t || t->done) return;
  if (t->running) {
    t->stopRequested = true;
  } else {
    Finish(*t);
  }
}

void RoutineScheduler::StopNamed(const Component& owner, const std::string& name) {
  for (auto& t : std::vector(tasks_))
    if (!t->done && t->ownerRaw == &owner && t->name == name) Stop(RoutineHandle(t));
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (auto& t : std::vector(tasks_))
    if (!t->done && t->ownerRaw == &owner) Stop(RoutineHandle(t));
}

bool RoutineScheduler::Due(const RoutineTask& t, bool endOfFrame) const {
  const WaitState& w = t.wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (w.kind == WaitKind::EndOfFrame || time_.frameCount <= w.frame) return false;
  switch (w.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return time_.time >= w.until;
    case WaitKind::RealSeconds: return time_.unscaledTime >= w.until;
    case WaitKind::Condition: return w.condition();
    case WaitKind::Task: {
      auto other = w.other.lock();
      return !other || other->done;
    }
    default: return false;
  }
}

void RoutineScheduler::Tick(bool endOfFrame) {
  // Routines started during this pass wait for the next one.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<RoutineTask> t = tasks_[i];
    if (t->done || t->running) continue;
    if (!t->owner) {
      Finish(*t);
      continue;
    }
    if (Due(*t, endOfFrame)) Resume(t);
  }
  // A routine waiting for another resumes in the frame the other one ends.
  for (bool resumed = true; resumed && !endOfFrame;) {
    resumed = false;
    for (size_t i = 0; i < tasks_.size(); ++i) {
      std::shared_ptr<RoutineTask> t = tasks_[i];
      if (t->done || t->running || t->wait.kind != WaitKind::Task || !t->owner || !Due(*t, false)) continue;
      Resume(t);
      resumed = true;
    }
  }
  Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done; });
}

}  // namespace engine
