// The frame loop against a hand-written loop doing the same work, and the
// routine scheduler against plain virtual calls.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/budgets/budget.h"
#include "platform/engine/objects/runtime.h"

namespace budgets {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Shared by the runtimes of all rows, which exist one at a time; `EngineRows` deletes it at the
// end.
std::filesystem::path Folder() { return std::filesystem::temp_directory_path() / "sniper-budgets-engine"; }

// The work of one object per frame: a swinging value.
struct Swing {
  float angle = 0.f;
  float speed = 1.f;
  float height = 0.f;
  void Advance(float dt) {
    angle += speed * dt;
    height = std::sin(angle);
  }
};

struct SwingComponent : engine::Component {
  Swing swing;
  void OnFrame() override { swing.Advance(runtime().time().deltaTime()); }
};

// The plain loop and the frame loop take turns, a repeat each, so both see the
// same machine load and the same swing angles (the sine's cost depends on them).
struct LoopSeconds {
  double plain;
  double engine;
};

LoopSeconds MeasureLoops(int count) {
  std::vector<Swing> swings(count);
  // Speeds cycle from 1 to 7 by index, and the components below get the same ones, so both sides
  // compute the same sines.
  for (int i = 0; i < count; ++i) swings[i].speed = 1.f + static_cast<float>(i % 7);
  float dt = kFrame;
  const auto plainFrame = [&] {
    for (Swing& s : swings) s.Advance(dt);
    // Tells the compiler that any memory, `dt` included, may be read or changed here. It must then
    // store the heights and reload `dt` each frame instead of dropping or merging the work.
    asm volatile("" : : "g"(&dt) : "memory");
  };
  engine::Runtime rt({Folder(), 1});
  for (int i = 0; i < count; ++i) rt.CreateObject("swing")->AddComponent<SwingComponent>()->swing.speed = 1.f + static_cast<float>(i % 7);
  rt.Step(kFrame);
  plainFrame();
  // Keeps the work per repeat equal: 1,000 objects for 2,000 calls and 100,000 objects for 20
  // calls are both 2 million updates.
  const int calls = count >= 100000 ? 20 : 2000;
  // Braced initialisers run left to right, so the plain loop goes first here as in the loop below.
  // With this pair there are seven repeats of each, and each side keeps its own minimum.
  LoopSeconds best{SecondsPerCall(plainFrame, calls, 1), SecondsPerCall([&] { rt.Step(kFrame); }, calls, 1)};
  for (int repeat = 1; repeat < 7; ++repeat) {
    best.plain = std::min(best.plain, SecondsPerCall(plainFrame, calls, 1));
    best.engine = std::min(best.engine, SecondsPerCall([&] { rt.Step(kFrame); }, calls, 1));
  }
  return best;
}

Row ComponentRow(int count) {
  const auto [plain, engine] = MeasureLoops(count);
  // 3 ns against 2 ns per object gives 1.5x, within the goal of 2. The note's figures are cut to
  // five characters, not rounded.
  Row row{"component update, " + std::to_string(count) + " objects, vs plain array", engine / plain, "x", 2.0};
  row.note = std::to_string(engine * 1e9 / count).substr(0, 5) + " vs " + std::to_string(plain * 1e9 / count).substr(0, 5) +
             " ns per object";
  return row;
}

// Baseline for a routine resume: a virtual call on a heap object.
struct Ticker {
  virtual ~Ticker() = default;
  virtual void Tick() = 0;
};
struct CountingTicker : Ticker {
  explicit CountingTicker(long& c) : counter(c) {}
  long& counter;
  void Tick() override { ++counter; }
};
struct DoublingTicker : Ticker {
  explicit DoublingTicker(long& c) : counter(c) {}
  long& counter;
  void Tick() override { counter += 2; }
};

// Empty, since it only serves to start routines on.
struct Owner : engine::Component {};

// Never finishes by itself and adds one per resume. It keeps a reference, so the counter must
// outlive the runtime that holds the routine.
engine::Routine CountEachFrame(long& counter) {
  for (;;) {
    ++counter;
    co_await engine::NextFrame{};
  }
}

// A million seconds is far beyond the roughly 2,333 game seconds that 140,000 measured frames
// take, so no routine wakes during the measurement.
engine::Routine WaitLong() { co_await engine::WaitSeconds(1e6f); }

constexpr int kRoutines = 10000;

Row RoutineResumeRow() {
  long counter = 0;
  std::vector<std::unique_ptr<Ticker>> tickers;
  for (int i = 0; i < kRoutines; ++i) {
    // Alternates two classes so that the target of the virtual call changes from one element to
    // the next.
    if (i % 2) tickers.push_back(std::make_unique<CountingTicker>(counter));
    else tickers.push_back(std::make_unique<DoublingTicker>(counter));
  }
  const double call = SecondsPerCall([&] { for (auto& t : tickers) t->Tick(); }, 200) / kRoutines;

  engine::Runtime rt({Folder(), 1});
  Owner* owner = rt.CreateObject("owner")->AddComponent<Owner>();
  rt.Step(kFrame);
  // Must be measured before the routines start, as the same runtime is used for both figures.
  const double empty = SecondsPerCall([&] { rt.Step(kFrame); }, 2000);
  for (int i = 0; i < kRoutines; ++i) owner->StartRoutine(CountEachFrame(counter));
  rt.Step(kFrame);
  const double busy = SecondsPerCall([&] { rt.Step(kFrame); }, 200);
  // Subtracting the empty frame leaves the routines' share: 50.1 us busy and 0.1 us empty give 5
  // ns per resume.
  const double resume = (busy - empty) / kRoutines;
  Row row{"routine resume through the scheduler vs a virtual call", resume / call, "x", 3.0};
  row.note = std::to_string(resume * 1e9).substr(0, 5) + " vs " + std::to_string(call * 1e9).substr(0, 5) + " ns";
  return row;
}

Row WaitingRoutinesRow() {
  engine::Runtime rt({Folder(), 1});
  Owner* owner = rt.CreateObject("owner")->AddComponent<Owner>();
  rt.Step(kFrame);
  const double none = SecondsPerCall([&] { rt.Step(kFrame); }, 20000);
  for (int i = 0; i < kRoutines; ++i) owner->StartRoutine(WaitLong());
  rt.Step(kFrame);
  const double waiting = SecondsPerCall([&] { rt.Step(kFrame); }, 20000);
  // Whole frames are compared here, with nothing subtracted, so 10,000 sleeping routines may add
  // at most a tenth to an almost empty frame.
  Row row{"frame with 10,000 waiting routines vs none", waiting / none, "x", 1.1};
  row.note = std::to_string(waiting * 1e9).substr(0, 6) + " vs " + std::to_string(none * 1e9).substr(0, 6) + " ns per frame";
  return row;
}

}  // namespace

std::vector<Row> EngineRows() {
  std::vector<Row> rows{ComponentRow(1000), ComponentRow(100000), RoutineResumeRow(), WaitingRoutinesRow()};
  // Each row's runtimes are local to its function and are gone by now.
  std::filesystem::remove_all(Folder());
  return rows;
}

}  // namespace budgets
