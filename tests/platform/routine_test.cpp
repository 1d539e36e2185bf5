/*
 * Exercises coroutine routines and delayed named calls on a component by advancing a headless
 * runtime in frames or seconds. The coroutine bodies append labels to a list of steps, which
 * records both what ran and in which order, and the tests compare it after each advance. A routine
 * runs up to its first wait as soon as it is started, so labels can appear before a frame has been
 * stepped. Handles report whether a routine is still running, and the runtime's running count
 * shows that ended ones leave nothing behind.
 */
#include <string>
#include <vector>

#include "tests/support/headless_fixture.h"

using engine::Component;
using engine::Routine;

namespace {
// Source of the routines under test, reporting through the shared steps list. The coroutine
// members can be started directly from the object they return, while starting or invoking by a
// string needs the registrations made in the constructor.
class Runner : public Component {
 public:
  std::vector<std::string> steps;
  Runner() {
    RegisterRoutine("Named", &Runner::Named);
    RegisterOperation("Ping", [this] { steps.push_back("ping"); });
    RegisterOperation("Pong", [this] { steps.push_back("pong"); });
  }
  Routine Scaled() {
    steps.push_back("begin");
    co_await engine::WaitSeconds(1.f);
    steps.push_back("scaled");
  }
  Routine Real() {
    co_await engine::WaitRealSeconds(1.f);
    steps.push_back("real");
  }
  // Has no end of its own, so it runs until something stops it. It ticks once on starting and once
  // per later frame: a start followed by two frames gives three ticks.
  Routine Named() {
    for (;;) {
      steps.push_back("tick");
      co_await engine::NextFrame();
    }
  }
  Routine Inner() {
    co_await engine::NextFrame();
    steps.push_back("inner");
  }
  // Chains three kinds of wait. The nested routine has to end before "outer" is recorded, the flag
  // is then polled, and the last label comes from the end of the same frame that saw the flag.
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer");
    co_await engine::WaitUntil([this] { return flag; });
    steps.push_back("flag");
    co_await engine::EndOfFrame();
    steps.push_back("end-of-frame");
  }
  // The label is taken by value so that the coroutine frame owns it. A reference to the caller's
  // temporary would dangle once the routine resumes after its wait.
  Routine After(float seconds, std::string label) {
    co_await engine::WaitSeconds(seconds);
    steps.push_back(label);
  }
  Routine NextFrameThen(std::string label) {
    co_await engine::NextFrame();
    steps.push_back(label);
  }
  // Counts on from `from` after a frame; `frames` gets where its frame put the count.
  Routine CountOn(int from, std::vector<const void*>* frames) {
    int count = from;
    // The count is used on both sides of the wait, so it lives in the coroutine frame and its
    // address identifies that memory. The stored pointers are for comparing only, since the frame
    // is gone once the routine ends.
    frames->push_back(&count);
    co_await engine::NextFrame();
    steps.push_back(std::to_string(++count));
  }
  bool flag = false;
};

class RoutineTest : public HeadlessTest {
 protected:
  Runner* runner = runtime().CreateObject("r")->AddComponent<Runner>();
  int Count(const std::string& s) { return static_cast<int>(std::count(runner->steps.begin(), runner->steps.end(), s)); }
};
}  // namespace

TEST_F(RoutineTest, ScaledWaitsHoldAtTimeScaleZeroWhileRealWaitsGoOn) {
  runner->StartRoutine(runner->Scaled());
  runner->StartRoutine(runner->Real());
  EXPECT_EQ(runner->steps, std::vector<std::string>{"begin"});  // ran up to the first wait at once
  // At scale zero the 1.5 s step satisfies the real-time wait of 1 s but adds nothing to the
  // scaled one.
  time().timeScale = 0.f;
  StepSeconds(1.5f);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"begin", "real"}));
  time().timeScale = 2.f;
  // At scale 2 the scaled second takes half a real second: 0.45 s gives 0.9 scaled seconds, not
  // yet enough, and the further 0.1 s brings it to 1.1.
  StepSeconds(0.45f);
  EXPECT_EQ(Count("scaled"), 0);
  StepSeconds(0.1f);
  EXPECT_EQ(Count("scaled"), 1);
}

TEST_F(RoutineTest, ARoutineStartedAfterOneEndedReusesItsFrameAndBeginsAfresh) {
  std::vector<const void*> frames;
  runner->StartRoutine(runner->CountOn(10, &frames));
  // The first routine must have ended before the second starts, otherwise its frame would still be
  // in use and could not be handed on.
  StepFrames(2);
  runner->StartRoutine(runner->CountOn(20, &frames));
  StepFrames(2);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"11", "21"}));
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], frames[1]) << "the ended routine's frame is given to the next one of its size";
}

TEST_F(RoutineTest, NestedRoutinesConditionsAndEndOfFrameResumeInOrder) {
  runner->StartRoutine(runner->Outer());
  // A single frame ends the inner wait and carries straight on into the outer routine, so both
  // labels appear without a frame between them.
  StepFrames(1);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner", "outer"}));
  // The flag is still false, so three more frames of polling must add nothing.
  StepFrames(3);
  EXPECT_EQ(runner->steps.size(), 2u);
  runner->flag = true;
  StepFrames(1);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"inner", "outer", "flag", "end-of-frame"}));
}

TEST_F(RoutineTest, RoutinesStopWhenStoppedDeactivatedOrDestroyed) {
  auto handle = runner->StartRoutine("Named");
  EXPECT_TRUE(handle.running());
  StepFrames(2);
  // One tick from the start itself plus one for each of the two frames.
  EXPECT_EQ(Count("tick"), 3);
  runner->StopRoutine(handle);
  StepFrames(2);
  EXPECT_EQ(Count("tick"), 3);
  EXPECT_FALSE(handle.running());

  handle = runner->StartRoutine("Named");
  // Deactivating the object ends its routines rather than pausing them. After reactivation the
  // count is 4, the three earlier ticks plus the one made on starting, with none from the two
  // frames.
  runner->object().SetActive(false);
  EXPECT_FALSE(handle.running());
  runner->object().SetActive(true);
  StepFrames(2);
  EXPECT_EQ(Count("tick"), 4);

  // By name: only the routines started under that name.
  handle = runner->StartRoutine("Named");
  // Runs the same body, but is started from the coroutine object and so carries no name for the
  // stop below to match.
  auto unnamed = runner->StartRoutine(runner->Named());
  runner->StopRoutine("Named");
  EXPECT_FALSE(handle.running());
  EXPECT_TRUE(unnamed.running());

  handle = runner->StartRoutine("Named");
  // Two routines are running here, the unnamed one and the one just started, and both must go with
  // the object. What follows uses only the handle and the runtime, not the runner.
  runtime().DestroyNow(&runner->object());
  EXPECT_FALSE(handle.running());
  StepFrames(2);
  EXPECT_EQ(runtime().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AWaitForAStartedRoutineResumesWhenItEnds) {
  struct Waiter : Component {
    bool done = false;
    Routine Wait(engine::RoutineHandle other) {
      // The handle belongs to a routine on another component, so the wait crosses components.
      co_await engine::WaitRoutine(other);
      done = true;
    }
  };
  auto* waiter = runner->object().AddComponent<Waiter>();
  auto scaled = runner->StartRoutine(runner->Scaled());
  waiter->StartRoutine(waiter->Wait(scaled));
  // The awaited routine lasts one scaled second: at 0.5 s the waiter is still held, and at 1.1 s
  // it has been released.
  StepSeconds(0.5f);
  EXPECT_FALSE(waiter->done);
  StepSeconds(0.6f);
  EXPECT_TRUE(waiter->done);
}

TEST_F(RoutineTest, StartingAnUnknownNameOrOnAnInactiveObjectIsLoggedAndDoesNothing) {
  EXPECT_FALSE(runner->StartRoutine("Missing").running());
  EXPECT_TRUE(LogContains("'Missing' is not registered"));
  runner->object().SetActive(false);
  EXPECT_FALSE(runner->StartRoutine("Named").running());
  // The body ticks before its first wait, so a count of zero proves that it was never entered.
  EXPECT_EQ(Count("tick"), 0);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAfterScaledSecondsAndCancelledOnesNever) {
  runner->Invoke("Ping", 1.f);
  runner->Invoke("Pong", 1.f);
  EXPECT_TRUE(runner->IsInvoking("Ping"));
  runner->CancelInvoke("Pong");
  EXPECT_FALSE(runner->IsInvoking("Pong"));
  time().timeScale = 0.f;
  // Delayed calls count scaled time, so three real seconds at scale zero bring the call no closer.
  StepSeconds(3.f);
  EXPECT_TRUE(runner->steps.empty());
  time().timeScale = 1.f;
  StepSeconds(1.05f);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"ping"});
  // Without a name the question covers any pending call, so this also shows that the finished call
  // was removed.
  EXPECT_FALSE(runner->IsInvoking());

  runner->Invoke("Ping", 0.5f);
  runner->Invoke("Pong", 0.5f);
  // Without a name the cancel covers both pending calls.
  runner->CancelInvoke();
  StepSeconds(1.f);
  EXPECT_EQ(runner->steps, std::vector<std::string>{"ping"});

  runner->Invoke("Ping", 0.5f);
  // The component goes while its call is still pending. The step then passes the due time, when
  // the call must not reach the destroyed component.
  runtime().DestroyNow(runner);
  StepSeconds(1.f);
  EXPECT_EQ(runtime().FindFirst<Runner>(), nullptr);
}

TEST_F(RoutineTest, DueRoutinesResumeInStartOrderWhateverTheyWaitForAndAStoppedTimedWaitEndsAtOnce) {
  // A wait of 0.01 s is shorter than one frame at 60 frames a second, so both timers and the frame
  // wait come due in the same frame and only the start order can decide between them.
  runner->StartRoutine(runner->After(0.01f, "timer"));
  runner->StartRoutine(runner->NextFrameThen("frame"));
  runner->StartRoutine(runner->After(0.01f, "second timer"));
  StepFrames(1);
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"timer", "frame", "second timer"}));

  const auto handle = runner->StartRoutine(runner->After(1000.f, "never"));
  EXPECT_EQ(runtime().routines().runningCount(), 1u);
  // The running count must fall at the stop itself, not when the 1000 s timer would have run out.
  runner->StopRoutine(handle);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(runtime().routines().runningCount(), 0u);
  StepFrames(2);
  EXPECT_EQ(Count("never"), 0);
}

// Routines that go on waiting each frame keep their place in the frame's pass;
// one started or stopped by another during the pass, and one that comes back
// from an end-of-frame wait, still take their turns in start order.
TEST_F(RoutineTest, RoutinesStartedStoppedOrReturningDuringAPassKeepStartOrder) {
  // Keeps its own steps list, and the handle of a routine that another of its routines stops in
  // the middle of a pass.
  struct Chain : Component {
    std::vector<std::string> steps;
    engine::RoutineHandle victim;
    Routine Loop(std::string label) {
      for (;;) {
        steps.push_back(label);
        co_await engine::NextFrame();
      }
    }
    Routine Starter() {
      co_await engine::NextFrame();
      // The new routine runs to its first wait inside this call, so "late" is recorded between "a"
      // and "b" in the first frame.
      StartRoutine(Loop("late"));
      // The victim was started after this routine and has not had its turn in this pass, so its
      // label appears only once, from its start.
      StopRoutine(victim);
      // Moves the first "starter" behind "b" in the first frame. In the second frame the routine
      // is back in its original place, between "a" and "b".
      co_await engine::EndOfFrame();
      for (;;) {
        steps.push_back("starter");
        co_await engine::NextFrame();
      }
    }
  };
  auto* chain = runner->object().AddComponent<Chain>();
  chain->StartRoutine(chain->Loop("a"));
  chain->StartRoutine(chain->Starter());
  // The handle must be stored before the first frame, because the starter reads it then.
  chain->victim = chain->StartRoutine(chain->Loop("victim"));
  chain->StartRoutine(chain->Loop("b"));
  StepFrames(2);
  EXPECT_EQ(chain->steps, (std::vector<std::string>{"a", "victim", "b",               // started
                                                    "a", "late", "b", "starter",      // first frame
                                                    "a", "starter", "b", "late"}));  // second frame
  EXPECT_FALSE(chain->victim.running());
}
