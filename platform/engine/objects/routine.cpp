#include "platform/engine/objects/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string_view>

#include "platform/engine/base/interned_name.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/component.h"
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

// Awaiting outside a started routine cannot be resumed by anyone.
void WaitedOutsideARoutine() {
  std::fprintf(stderr, "a routine waited before it was started with Component::StartRoutine\n");
  std::terminate();
}

namespace {
RoutineTask& Begin(Routine::Handle h, WaitKind kind) {
  RoutineTask& t = WaitingTask(h);
  t.wait.Begin(kind);
  return t;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask& t = Begin(h, WaitKind::ScaledSeconds);
  t.wait.until = t.time->time + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask& t = Begin(h, WaitKind::RealSeconds);
  t.wait.until = t.time->unscaledTime + seconds;
}
void WaitUntil::await_suspend(Routine::Handle h) const { Begin(h, WaitKind::Condition).wait.condition = condition; }
void WaitRoutine::await_suspend(Routine::Handle h) const { Begin(h, WaitKind::Task).wait.other = handle.task(); }

RoutineScheduler::~RoutineScheduler() { tasks_.clear(); }

// Room for the routines of a busy level, so that starting and filing them does
// not grow the lists and queues in play.
void RoutineScheduler::ReserveRoom() {
  constexpr size_t kRoutines = 128;
  tasks_.reserve(kRoutines);
  for (auto* list : {&polled_, &endOfFrame_, &pass_, &dueTimers_}) list->reserve(kRoutines);
  for (auto* queue : {&scaledTimers_, &realTimers_, &notYet_}) queue->reserve(kRoutines);
}

// Every wait begins inside this call (a routine only runs here), so the frame
// it began in is noted here rather than by each wait.
inline void RoutineScheduler::RunStep(RoutineTask& t, int frame) {
  t.running = true;
  t.current.resume();
  t.wait.frame = frame;
  t.running = false;
  if (t.done || t.stopRequested) Finish(t);
}

inline void RoutineScheduler::Resume(RoutineTask& t) {
  t.wait.End();
  RunStep(t, time_.frameCount);
}

// A task that ended (or lost its owner) since it was filed is finished and
// left unfiled; true then.
inline bool RoutineScheduler::SettledIfEnded(RoutineTask& t) {
  if (!t.done && t.ownerRaw) return false;
  if (!t.done) Finish(t);
  File(t);  // a finished task is only marked unfiled
  return true;
}

// A wait for the next frame, the commonest, is checked here without a call,
// and holds nothing to let go of: the step's next wait sets the kind anew.
inline void RoutineScheduler::ResumeIfDue(RoutineTask& t, int frame) {
  if (t.wait.kind == WaitKind::NextFrame) {
    if (frame > t.wait.frame) RunStep(t, frame);
  } else if (Due(t)) {
    Resume(t);
  }
}

void RoutineScheduler::FileTimer(RoutineTask& t) {
  auto& queue = t.wait.kind == WaitKind::RealSeconds ? realTimers_ : scaledTimers_;
  queue.push_back({t.wait.until, t.sequence, &t});
  std::push_heap(queue.begin(), queue.end(), std::greater<>{});
}

// The commonest case, a wait checked each frame, stays short enough to inline into the passes.
inline void RoutineScheduler::File(RoutineTask& t) {
  if (t.done) {
    t.filed = false;
    finishedSinceCompact_ = true;
    return;
  }
  t.filed = true;
  const WaitKind kind = t.wait.kind;
  if (kind == WaitKind::ScaledSeconds || kind == WaitKind::RealSeconds) {
    FileTimer(t);
  } else if (kind == WaitKind::EndOfFrame) {
    endOfFrame_.push_back(&t);
  } else {
    if (t.sequence < lastPolledSequence_) polledUnsorted_ = true;
    lastPolledSequence_ = t.sequence;
    polled_.push_back(&t);
    polledWaitForRoutine_ |= kind == WaitKind::Task;
  }
}


RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string_view name) {
  if (!routine.valid()) return {};
  // Tasks (with their shared counts) come from the size pools, like the routine frames.
  auto task = std::allocate_shared<RoutineTask>(component_storage::PoolAllocator<RoutineTask>{});
  task->ownerRaw = &owner;
  task->time = &time_;
  if (!name.empty()) task->name = InternedName(name);
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->current = task->root;
  task->sequence = nextSequence_++;
  owner.routineCount_++;
  ++live_;
  tasks_.push_back(task);
  Resume(*task);
  File(*task);
  return RoutineHandle(task);
}

void RoutineScheduler::Finish(RoutineTask& t) {
  if (t.root) {
    t.root.destroy();
    t.root = nullptr;
  }
  if (!t.done || t.ownerRaw) finishedSinceCompact_ = true;
  t.done = true;
  // The owner's memory outlives its routines: destroying a component stops them first.
  if (t.ownerRaw) {
    t.ownerRaw->routineCount_--;
    --live_;
  }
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

// By index: finishing a routine runs its destructors, which may start others.
void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.done || t.ownerRaw != &owner || t.name.empty() || t.name != name) continue;
    if (t.running) t.stopRequested = true;
    else Finish(t);
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (size_t i = 0; i < tasks_.size() && owner.routineCount_ > 0; ++i) {
    RoutineTask& t = *tasks_[i];
    if (t.done || t.ownerRaw != &owner) continue;
    if (t.running) t.stopRequested = true;
    else Finish(t);
  }
}

bool RoutineScheduler::Due(const RoutineTask& t) const {
  const WaitState& w = t.wait;
  if (time_.frameCount <= w.frame) return false;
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

void RoutineScheduler::PopDueTimers(std::vector<Timer>& queue, double now) {
  while (!queue.empty() && queue.front().until <= now) {
    std::pop_heap(queue.begin(), queue.end(), std::greater<>{});
    const Timer timer = queue.back();
    queue.pop_back();
    RoutineTask& t = *timer.task;
    if (t.done) {
      t.filed = false;
      finishedSinceCompact_ = true;
    } else if (time_.frameCount <= t.wait.frame) {
      notYet_.push_back(timer);  // began waiting in this frame: due from the next one
    } else {
      dueTimers_.push_back(&t);
    }
  }
}

void RoutineScheduler::Tick(bool endOfFrame) {
  if (endOfFrame) TickEndOfFrame();
  else TickFrame();
  Compact();
}

// Due routines resume in start order, whether they waited for a time or for
// something checked each frame; those started during the pass wait for the next one.
void RoutineScheduler::TickFrame() {
  dueTimers_.clear();
  // Most frames have no timer due: each queue's earliest is checked here, without the call.
  const auto anyDue = [](const std::vector<Timer>& queue, double now) { return !queue.empty() && queue.front().until <= now; };
  if (anyDue(scaledTimers_, time_.time)) PopDueTimers(scaledTimers_, time_.time);
  if (anyDue(realTimers_, time_.unscaledTime)) PopDueTimers(realTimers_, time_.unscaledTime);
  for (const Timer& timer : notYet_) {
    auto& queue = timer.task->wait.kind == WaitKind::RealSeconds ? realTimers_ : scaledTimers_;
    queue.push_back(timer);
    std::push_heap(queue.begin(), queue.end(), std::greater<>{});
  }
  notYet_.clear();
  const auto bySequence = [](const RoutineTask* a, const RoutineTask* b) { return a->sequence < b->sequence; };
  std::sort(dueTimers_.begin(), dueTimers_.end(), bySequence);
  if (polledUnsorted_) std::sort(polled_.begin(), polled_.end(), bySequence);
  polledUnsorted_ = false;

  pass_.swap(polled_);
  polled_.clear();
  lastPolledSequence_ = 0;
  polledWaitForRoutine_ = false;  // every polled task is filed again below
  // Read once: the routines resumed below refile into polled_, never into these two lists.
  RoutineTask* const* const polled = pass_.data();
  RoutineTask* const* const timers = dueTimers_.data();
  const size_t polledCount = pass_.size(), timerCount = dueTimers_.size();
  const int frame = time_.frameCount;
  const auto visit = [&](RoutineTask& t, bool timer) {
    if (SettledIfEnded(t)) return;
    if (timer) Resume(t);
    else ResumeIfDue(t, frame);
    File(t);
  };
  if (timerCount == 0) {
    PassWithoutTimers(frame);
  } else {
    size_t p = 0, d = 0;
    while (p < polledCount || d < timerCount) {
      const bool timer = p == polledCount || (d < timerCount && timers[d]->sequence < polled[p]->sequence);
      visit(timer ? *timers[d++] : *polled[p++], timer);
    }
  }
  pass_.clear();
  if (polledWaitForRoutine_) ResumeTaskWaits();
}

// The commonest pass, with no timer due. The tasks that go on waiting for
// something checked each frame are written back into the pass list in place,
// still in start order, and that list becomes the next frame's; only the rest
// is filed one by one.
void RoutineScheduler::PassWithoutTimers(int frame) {
  RoutineTask** const tasks = pass_.data();
  const size_t count = pass_.size();
  size_t kept = 0;
  bool keptWaitForRoutine = false;
  for (size_t i = 0; i < count; ++i) {
    RoutineTask& t = *tasks[i];
    if (SettledIfEnded(t)) continue;
    ResumeIfDue(t, frame);
    const WaitKind kind = t.wait.kind;
    if (!t.done && (kind == WaitKind::NextFrame || kind == WaitKind::Condition || kind == WaitKind::Task)) {
      tasks[kept++] = &t;  // kept <= i: this entry has been read; the task stays filed
      keptWaitForRoutine |= kind == WaitKind::Task;
    } else {
      File(t);
    }
  }
  pass_.resize(kept);
  // The only tasks filed into polled_ during the pass are routines started in
  // it, which come after every kept one in start order.
  pass_.insert(pass_.end(), polled_.begin(), polled_.end());
  polled_.swap(pass_);
  if (!polled_.empty()) lastPolledSequence_ = polled_.back()->sequence;
  polledWaitForRoutine_ |= keptWaitForRoutine;
}

// A routine waiting for another resumes in the frame the other one ends.
void RoutineScheduler::ResumeTaskWaits() {
  for (bool resumed = true; resumed;) {
    resumed = false;
    for (size_t i = 0; i < polled_.size(); ++i) {
      RoutineTask* t = polled_[i];
      if (!t || t->done || t->running || t->wait.kind != WaitKind::Task || !t->ownerRaw || !Due(*t)) continue;
      polled_[i] = nullptr;
      Resume(*t);
      File(*t);
      resumed = true;
    }
  }
  std::erase(polled_, nullptr);
}

void RoutineScheduler::TickEndOfFrame() {
  pass_.swap(endOfFrame_);
  endOfFrame_.clear();
  std::sort(pass_.begin(), pass_.end(), [](const RoutineTask* a, const RoutineTask* b) { return a->sequence < b->sequence; });
  for (RoutineTask* t : pass_) {
    if (!t->done && !t->ownerRaw) Finish(*t);
    if (!t->done) Resume(*t);
    File(*t);
  }
  pass_.clear();
}

void RoutineScheduler::Compact() {
  if (!finishedSinceCompact_) return;
  finishedSinceCompact_ = false;
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->done && !t->filed; });
}

}  // namespace engine
