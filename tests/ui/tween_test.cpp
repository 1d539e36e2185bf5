/*
 * Drives tweens through a runtime without a display, stepped by hand, and compares positions,
 * text, numbers and callback counts at chosen moments. A test makes a target, starts a tween and
 * chains its settings before the first step, then advances the clock with StepFrames or
 * StepSeconds, at 60 frames to the second. Callbacks, getters and setters capture the test's
 * locals by reference, so those locals have to outlive the tween. Exact comparisons are kept for
 * end values, while points on the way get a tolerance where timing or float error can show.
 */
#include <string>
#include <vector>

#include "platform/engine/ui/ui.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_system.h"
#include "tests/support/headless_fixture.h"

using engine::Ease;
using engine::Tween;
using engine::Vec3;

namespace {
class TweenTest : public HeadlessTest {
 protected:
  engine::Transform& NewTransform() { return runtime().CreateObject("t")->transform(); }
  // A component that runs a callback once, in its next OnFrame.
  struct Hook : engine::Component {
    // Empty means there is nothing to run, so a test can arm the hook at any moment between
    // frames.
    std::function<void()> once;
    void OnFrame() override {
      if (!once) return;
      // The callback is moved out and the member cleared before the call, because a moved-from
      // std::function has no specified content. This way it runs once, and a callback that sets a
      // new one does not have it wiped afterwards.
      auto call = std::move(once);
      once = nullptr;
      call();
    }
  };
};
}  // namespace

TEST_F(TweenTest, ATweenEndsOnItsExactEndValueAndCompletesOnce) {
  engine::Transform& t = NewTransform();
  t.SetPosition({0.1f, 0.2f, 0.3f});
  int completed = 0;
  const Vec3 end{1.f / 3.f, -7.77f, 1234.567f};
  // 0.31 s is no whole number of frames, so the last frame overshoots the duration.
  Tween move = Tween::Move(t, end, 0.31f).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
  // 18 frames are 0.30 s, just short of 0.31 s; the 19th reaches about 0.317 s and must land on
  // the end value, not beyond it.
  StepFrames(18);
  EXPECT_NE(t.position(), end);
  EXPECT_TRUE(move.active());
  StepFrames(1);
  EXPECT_EQ(t.position(), end);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(move.active());
  // Half a second more shows that a finished tween is not completed again by later frames.
  StepFrames(30);
  EXPECT_EQ(completed, 1);
  move.Kill(true);  // a spent handle ignores every call
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, OnlyUnscaledTweensRunAtTimeScaleZero) {
  for (bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
    engine::Transform& t = NewTransform();
    bool completed = false;
    Tween::Move(t, {10, 0, 0}, 1.f).SetUpdate(unscaled).OnComplete([&] { completed = true; });
    time().timeScale = 0.f;
    // Real time still passes at time scale 0: the unscaled tween covers its whole second and
    // reaches 10, while the scaled one has not left 0.
    StepSeconds(1.f);
    EXPECT_EQ(completed, unscaled);
    EXPECT_EQ(t.position().x, unscaled ? 10.f : 0.f);
    // Restoring the scale lets the scaled tween finish and gives the next pass a running clock.
    // Both kinds are done before this pass's local flag goes away.
    time().timeScale = 1.f;
    StepSeconds(1.f);
    EXPECT_TRUE(completed);
  }
}

TEST_F(TweenTest, KilledTweensNeverCompleteAndKillingByTargetSparesOthers) {
  engine::Transform& a = NewTransform();
  engine::Transform& b = NewTransform();
  std::vector<std::string> done;
  Tween first = Tween::Move(a, {1, 0, 0}, 1.f).OnComplete([&] { done.push_back("first"); });
  Tween::Scale(a, 2.f, 1.f).OnComplete([&] { done.push_back("scale"); });
  Tween::Move(b, {0, 1, 0}, 1.f).OnComplete([&] { done.push_back("other"); });
  StepSeconds(0.5f);
  // Kill without an argument stops the tween where it stands, with no jump to the end and no
  // completion.
  first.Kill();
  const Vec3 stoppedAt = a.position();
  EXPECT_EQ(Tween::KillTweensOf(&a), 1);  // the scale tween; the killed one is gone already
  EXPECT_FALSE(Tween::IsTweening(&a));
  EXPECT_TRUE(Tween::IsTweening(&b));
  // Long enough for all three one-second tweens to have ended, so a killed one that was still
  // running would show up in the list or in the position.
  StepSeconds(2.f);
  EXPECT_EQ(done, std::vector<std::string>{"other"});
  EXPECT_EQ(a.position(), stoppedAt);

  // Kill(true) jumps to the end and completes, also before the tween has begun.
  Tween late = Tween::MoveLocal(a, {5, 5, 5}, 1.f).SetDelay(3.f).OnStart([&] { done.push_back("start"); });
  late.OnComplete([&] { done.push_back("late"); });
  // The tween is still inside its 3 s delay, so it has not started yet: the kill raises OnStart
  // first and then OnComplete, which the order in the list checks.
  late.Kill(true);
  EXPECT_EQ(a.localPosition(), Vec3(5, 5, 5));
  EXPECT_EQ(done, (std::vector<std::string>{"other", "start", "late"}));
}

TEST_F(TweenTest, TheTextTweenReplacesCharactersOneByOneFromTheFirst) {
  auto* label = runtime().CreateObject("loading")->AddComponent<engine::Label>();
  label->text = "abc";
  Tween::Text(*label, "100", 2.1f).SetEase(Ease::Linear);
  // Only changes are recorded, so the list holds the sequence of texts without depending on the
  // frame in which each appears.
  std::vector<std::string> shown{label->text};
  // 200 frames are about 3.3 s, well past the 2.1 s duration.
  for (int i = 0; i < 200; ++i) {
    StepFrames(1);
    if (label->text != shown.back()) shown.push_back(label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"abc", "1bc", "10c", "100"}));

  // A longer old text loses its tail the same way; code points are never split.
  label->text = "h\u00e9llo";
  bool done = false;
  // The longer text sets the number of steps: five code points over 30 frames, about six frames
  // each, so looking once per frame misses none. After i steps the text is the first i characters
  // of the new one followed by the old one from i on; at i = 3 that is "ok" + "lo".
  Tween::Text(*label, "ok", 0.5f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
  shown = {label->text};
  while (!done) {
    StepFrames(1);
    if (label->text != shown.back()) shown.push_back(label->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"h\u00e9llo", "o\u00e9llo", "okllo", "oklo", "oko", "ok"}));
}

TEST_F(TweenTest, ATweenOnADestroyedTargetStopsQuietly) {
  engine::SceneObject* o = runtime().CreateObject("doomed");
  auto* image = runtime().CreateObject("bar")->AddComponent<engine::Image>();
  image->SetFillAmount(0.f);
  int completed = 0;
  Tween::Move(o->transform(), {1, 1, 1}, 1.f).OnComplete([&] { ++completed; });
  Tween::Fill(*image, 1.f, 1.f).OnComplete([&] { ++completed; });
  float value = 0.f;
  // A getter and setter name no object, so SetLink ties this tween's life to the object instead.
  Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f).SetLink(*o).OnComplete([&] { ++completed; });
  StepSeconds(0.3f);
  runtime().DestroyNow(o);
  // Here the component itself is destroyed, not the object that carries it; the fill tween must
  // stop for that too.
  runtime().DestroyNow(image);
  StepSeconds(2.f);
  EXPECT_EQ(completed, 0);
  // The tweens must be gone from the system, not merely silent.
  EXPECT_EQ(runtime().system<engine::TweenSystem>().activeCount(), 0u);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayToTheirTarget) {
  engine::Transform& ring = NewTransform();
  // -287 degrees about z is the same rotation as +73: the tween turns 73 degrees.
  Tween::RotateLocal(ring, Vec3(0, 0, -287.f), 1.f).SetEase(Ease::Linear);
  StepSeconds(0.5f);
  EXPECT_NEAR(engine::AngleBetween(ring.localRotation(), engine::IdentityRotation()), 36.5f, 0.5f);
  // The sign gives the direction: the long way round would stand at -143.5 degrees here, which is
  // not 36.5.
  EXPECT_NEAR(ring.localEulerAngles().z, 36.5f, 0.5f);
  StepSeconds(0.6f);
  EXPECT_NEAR(engine::AngleBetween(ring.localRotation(), engine::FromEuler({0, 0, 73.f})), 0.f, 1e-2f);
}

TEST_F(TweenTest, EasesShapeTheWayAndDelaysHoldTheStart) {
  struct Case {
    const char* name;
    std::function<void(Tween&)> ease;
    float halfway;  // value at half the duration, going 0 to 1
  };
  // Halfway values follow from k = 0.5: out-quad gives 1 - 0.5 * 0.5 = 0.75, in-cubic 0.5^3 =
  // 0.125, the fourth power 0.0625, and the custom curve passes through 0.9 at that point.
  const Case cases[] = {
      {"default (out-quad)", [](Tween&) {}, 0.75f},
      {"linear", [](Tween& t) { t.SetEase(Ease::Linear); }, 0.5f},
      {"in-cubic", [](Tween& t) { t.SetEase(Ease::InCubic); }, 0.125f},
      {"custom curve", [](Tween& t) { t.SetEase(engine::EaseCurve::Through({{0.f, 0.f}, {0.5f, 0.9f}, {1.f, 1.f}})); }, 0.9f},
      {"function", [](Tween& t) { t.SetEase(std::function<float(float)>([](float k) { return k * k * k * k; })); }, 0.0625f},
      // The last ease set wins, whatever kinds came before it.
      {"curve, then named", [](Tween& t) { t.SetEase(engine::EaseCurve::Straight()).SetEase(Ease::InCubic); }, 0.125f},
      {"function, then curve",
       [](Tween& t) {
         // The square alone would give 0.25 at half time, so 0.9 shows that the curve replaced it
         // and was not combined with it.
         t.SetEase(std::function<float(float)>([](float k) { return k * k; }))
             .SetEase(engine::EaseCurve::Through({{0.f, 0.f}, {0.5f, 0.9f}, {1.f, 1.f}}));
       },
       0.9f},
      {"curve, then function",
       [](Tween& t) {
         t.SetEase(engine::EaseCurve::Straight()).SetEase(std::function<float(float)>([](float k) { return k * k; }));
       },
       0.25f},
      // Made where the tweens above were: it keeps nothing of theirs.
      {"default again", [](Tween&) {}, 0.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0.f;
    Tween t = Tween::Float([&] { return value; }, [&](float v) { value = v; }, 1.f, 1.f);
    c.ease(t);
    StepSeconds(0.5f);
    EXPECT_NEAR(value, c.halfway, 1e-4f);
    // Brings the total to 1.1 s, so the tween has ended before the value it writes to goes out of
    // scope.
    StepSeconds(0.6f);
    EXPECT_EQ(value, 1.f);
  }

  // Every named ease runs from exactly 0 to exactly 1.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    // The loop relies on the enum running from 0 to InOutBounce without gaps; an ease added after
    // InOutBounce needs a new upper bound.
    EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 0.f), 0.f, 1e-6f) << e;
    EXPECT_NEAR(engine::EvaluateEase(static_cast<Ease>(e), 1.f), 1.f, 1e-6f) << e;
  }

  // A delayed tween starts from where its target is when the delay is over.
  engine::Transform& t = NewTransform();
  bool started = false;
  Tween::Move(t, {4, 0, 0}, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
  StepSeconds(0.4f);
  EXPECT_FALSE(started);
  // Moved during the delay: a start taken when the tween was made would give x = 2 at the last
  // check, not 3.
  t.SetPosition({2, 0, 0});
  StepSeconds(0.6f);
  EXPECT_TRUE(started);
  EXPECT_NEAR(t.position().x, 3.f, 0.02f);  // half way from 2 to 4
}

TEST_F(TweenTest, ATweensClockStartsWhenItIsMade) {
  engine::Transform& t = NewTransform();
  int frames = 0;
  bool done = false;
  // Made between frames: the next 60 frames hold one second.
  Tween::MoveLocal(t, {1, 0, 0}, 1.f).OnComplete([&] { done = true; });
  // The limit of 100 frames ends the loop even if the tween never completes.
  while (!done && frames < 100) {
    StepFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 60);

  // Made in a frame's OnFrame: it completes 60 frames after that frame, not 59.
  auto* hook = runtime().CreateObject("hook")->AddComponent<Hook>();
  StepFrames(1);
  // If the hook or the tween never ran, the difference would not come out as 60; with both still
  // at -1 it is 0.
  int madeAt = -1, doneAt = -1;
  hook->once = [&] {
    madeAt = time().frameCount;
    Tween::MoveLocal(t, {2, 0, 0}, 1.f).OnComplete([&] { doneAt = time().frameCount; });
  };
  // The hook fires in the first of these frames, so completion is due in the 61st and 70 leave
  // some room.
  StepFrames(70);
  EXPECT_EQ(doneAt - madeAt, 60);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  float restart = 0.f, yoyo = 0.f;
  int restartDone = 0, yoyoDone = 0;
  // SetLoops counts passes in all, not repeats: three of 0.5 s end at 1.5 s, and the two yoyo
  // passes below at 1.0 s, back at the start value.
  Tween::Float([&] { return restart; }, [&](float v) { restart = v; }, 1.f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3)
      .OnComplete([&] { ++restartDone; });
  Tween::Float([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([&] { ++yoyoDone; });
  // At 0.75 s both are halfway through their second pass. One frame moves the value by about
  // 0.033, so the tolerance of 0.05 allows for one frame.
  StepSeconds(0.75f);
  EXPECT_NEAR(restart, 0.5f, 0.05f);
  EXPECT_NEAR(yoyo, 0.5f, 0.05f);  // on its way back
  StepSeconds(0.5f);
  EXPECT_EQ(yoyo, 0.f);
  EXPECT_EQ(yoyoDone, 1);
  EXPECT_EQ(restartDone, 0);
  StepSeconds(0.5f);
  EXPECT_EQ(restart, 1.f);
  EXPECT_EQ(restartDone, 1);
}
