// Timed routines: C++20 coroutines owned by a component and resumed by the
// runtime's scheduler on the main thread. A routine runs at once when started,
// up to its first wait; later steps resume after the frame's OnFrame calls
// (end-of-frame waits resume after rendering). Waits: scaled seconds, real
// seconds, the next frame, the end of the frame, a condition, or another routine
// (nested with `co_await SomeRoutine()`, or a started one by its handle).
// A routine stops when stopped, when its owner's object is deactivated or
// destroyed, or when it returns.
#pragma once

#include "platform/engine/objects/coroutine_support.h"
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/objects/component_storage.h"
#include "platform/engine/objects/handle.h"
#include "platform/engine/objects/time.h"

namespace engine {

class Component;
struct RoutineTask;

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Condition, Task };

class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  // Frames come from the size pools components use, so that a routine
  // started again reuses the frame an ended one gave back.
  struct promise_type : component_storage::PoolAllocated {
    RoutineTask* task = nullptr;
    coro::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  // Awaiting a Routine runs it as a nested step: the caller resumes when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  NestedAwaiter operator co_await() && noexcept { return {handle_}; }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

struct WaitState {
  WaitKind kind = WaitKind::None;
  int frame = 0;  // the frame the wait began in, noted by the scheduler once the routine suspends
  double until = 0.0;
  std::function<bool()> condition;
  std::weak_ptr<RoutineTask> other;
  // Starts a wait; each kind reads only its own fields.
  void Begin(WaitKind k) { kind = k; }
  // Ends the wait on a resume, letting go of the condition or routine it held.
  void End() {
    if (kind == WaitKind::Condition) condition = nullptr;
    else if (kind == WaitKind::Task) other.reset();
    kind = WaitKind::None;
  }
};

struct RoutineTask {
  // The fields read on every resume come first, so that they share a cache line.
  // Set while the routine runs: a component stops its routines before it is
  // destroyed or freed, and none start on a destroyed one.
  Component* ownerRaw = nullptr;
  const Time* time = nullptr;  // the scheduler's clock, read by the waits
  coro::coroutine_handle<> current;
  // The scheduler's bookkeeping: start order, and whether one of its wait
  // lists or timer queues still refers to the task (it is freed only once none does).
  uint64_t sequence = 0;
  bool filed = false;
  bool done = false;
  bool running = false;
  bool stopRequested = false;
  WaitState wait;
  Routine::Handle root;
  std::string_view name;  // interned (names are few and reused); empty when unnamed
  ~RoutineTask();
};

// Refers to a started routine; reads as finished once it has ended or stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  std::weak_ptr<RoutineTask> task() const { return task_; }

 private:
  std::weak_ptr<RoutineTask> task_;
};

// Awaitables.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  float seconds;
  void await_suspend(Routine::Handle h) const;
};
// Ends the program: a routine waited before it was started with Component::StartRoutine.
[[noreturn]] void WaitedOutsideARoutine();
// The task of the routine about to wait; here in the header so the commonest
// waits cost no call.
RoutineTask& WaitingTask(Routine::Handle h);
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitUntil {
  explicit WaitWhile(std::function<bool()> c) : WaitUntil([c = std::move(c)] { return !c(); }) {}
};
struct WaitRoutine : WaitBase {
  explicit WaitRoutine(RoutineHandle h) : handle(std::move(h)) {}
  RoutineHandle handle;
  bool await_ready() const { return !handle.running(); }
  void await_suspend(Routine::Handle h) const;
};

// The task's current step already is `h`: a start, a nested start and the end
// of a nested step each set it before the step they lead to runs.
inline RoutineTask& WaitingTask(Routine::Handle h) {
  RoutineTask* t = h.promise().task;
  if (!t) WaitedOutsideARoutine();
  return *t;
}
inline void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask& t = WaitingTask(h);
  t.wait.Begin(WaitKind::NextFrame);
}
inline void EndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineTask& t = WaitingTask(h);
  t.wait.Begin(WaitKind::EndOfFrame);
}

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) { ReserveRoom(); }
  ~RoutineScheduler();
  RoutineHandle Start(Component& owner, Routine routine, std::string_view name = {});
  void Stop(const RoutineHandle& handle);
  void StopNamed(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  // Resumes the routines whose waits are over; endOfFrame selects the end-of-frame waits.
  void Tick(bool endOfFrame);
  size_t runningCount() const { return live_; }
  const Time& time() const { return time_; }

 private:
  // A routine waiting for a time, in a queue ordered by when it is due (then by start order).
  struct Timer {
    double until;
    uint64_t sequence;
    RoutineTask* task;
    bool operator>(const Timer& o) const { return until != o.until ? until > o.until : sequence > o.sequence; }
  };

  void ReserveRoom();
  bool Due(const RoutineTask& t) const;
  void Resume(RoutineTask& t);
  // Resume without ending the wait first, for a wait that holds nothing.
  void RunStep(RoutineTask& t, int frame);
  bool SettledIfEnded(RoutineTask& t);
  void ResumeIfDue(RoutineTask& t, int frame);
  // Puts a task that waits into the list or queue its wait belongs to.
  void File(RoutineTask& t);
  void FileTimer(RoutineTask& t);
  void Finish(RoutineTask& t);
  void PopDueTimers(std::vector<Timer>& queue, double now);
  void TickFrame();
  void PassWithoutTimers(int frame);
  void TickEndOfFrame();
  void ResumeTaskWaits();
  void Compact();

  const Time& time_;
  std::vector<std::shared_ptr<RoutineTask>> tasks_;  // owners, in start order
  size_t live_ = 0;
  bool finishedSinceCompact_ = false;
  // Waits checked every frame (the next frame, a condition, another routine),
  // kept in start order; a task filed out of order marks them for sorting.
  std::vector<RoutineTask*> polled_;
  bool polledUnsorted_ = false;
  uint64_t lastPolledSequence_ = 0;  // of the task filed last; one filed below it unsorts the list
  bool polledWaitForRoutine_ = false;  // one of them waits for another routine
  std::vector<RoutineTask*> endOfFrame_;
  std::vector<Timer> scaledTimers_, realTimers_;  // min-heaps
  // Reused by each pass, so a steady frame allocates nothing.
  std::vector<RoutineTask*> pass_;
  std::vector<RoutineTask*> dueTimers_;
  std::vector<Timer> notYet_;
  uint64_t nextSequence_ = 0;
};

}  // namespace engine
