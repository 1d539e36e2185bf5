/*
 * Checks the order in which the runtime creates, activates, starts, steps, deactivates and
 * destroys components, and how objects are found, spawned and reused. Probes write their calls to
 * one shared journal, which a test compares with the full expected list, so a missing, repeated or
 * misplaced call fails. Many tests provoke nesting, where a callback activates, spawns or destroys
 * something while the runtime is still busy with other objects. Adding a component to an active
 * object runs its first calls at once, so tests that need a callback or field set earlier use an
 * inactive object, Build or a prefab.
 */
#include <string>
#include <utility>
#include <vector>

#include "tests/support/headless_fixture.h"

using engine::Component;
using engine::Ref;
using engine::SceneObject;

namespace {
// Shared by the probes and by the local components of the tests. It outlives a single test, so the
// fixture empties it.
std::vector<std::string> journal;

// Writes each life-cycle call as "<label>.<call>".
class Probe : public Component {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::function<void()> onCreate;
  std::function<void()> onDestroy;
  // The note comes before the callback, so whatever the callback sets off appears after this
  // probe's own "create".
  void OnCreate() override { Note("create"); if (onCreate) onCreate(); }
  void OnActivate() override { Note("activate"); }
  void OnStart() override { Note("start"); }
  // Counted and not journaled, so the expected lists stay the same however many frames a test
  // steps.
  void OnFrame() override { frames++; }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override {
    // Noted first, as in OnCreate: a destruction started by the callback is listed after this one.
    Note("destroy");
    if (onDestroy) onDestroy();
  }
  int frames = 0;

 private:
  void Note(const char* what) { journal.push_back(label_ + "." + what); }
  std::string label_;
};

// A derived kind, used to check that a search for Probe also finds it while a search for LoudProbe
// finds nothing else.
class LoudProbe : public Probe {
 public:
  LoudProbe() : Probe("loud") {}
};

// Components of many kinds that are none of the probes.
template <int N>
class Filler : public Component {};
// The fold adds one component per number, from left to right, so a sequence made for 40 gives
// Filler<0> to Filler<39>.
template <int... N>
void AddFillers(SceneObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Filler<N>>(), ...);
}

class LifeCycleTest : public HeadlessTest {
 protected:
  LifeCycleTest() { journal.clear(); }
};
}  // namespace

TEST_F(LifeCycleTest, AddingToAnActiveObjectCreatesAndActivatesAtOnceAndStartsBeforeTheFirstFrame) {
  auto* probe = runtime().CreateObject("a")->AddComponent<Probe>("a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.activate"}));
  StepFrames(1);
  EXPECT_EQ(journal.back(), "a.start");
  EXPECT_EQ(probe->frames, 1);
}

TEST_F(LifeCycleTest, ActivatingFromInsideAnotherOnCreateRunsTheNewObjectsCallsBeforeReturning) {
  SceneObject* sleeper = runtime().CreateObject("b");
  // Made inactive before the probe is added; on an active object the create and activate calls
  // would already have run.
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>("b");
  EXPECT_TRUE(journal.empty());

  SceneObject* waker = runtime().CreateObject("a");
  waker->SetActive(false);
  auto* a = waker->AddComponent<Probe>("a");
  // Has to be set while the waker is inactive, because its create call runs inside the SetActive
  // below.
  a->onCreate = [&] {
    sleeper->SetActive(true);
    journal.push_back("returned");
  };
  waker->SetActive(true);
  // The sleeper's calls sit before "returned", so they ran inside SetActive and were not queued
  // until the waker was done.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create", "b.activate", "returned", "a.activate"}));
}

// A callback that activates or destroys another family starts a walk inside
// the running one; each walk must still visit its own objects, all of them.
TEST_F(LifeCycleTest, WalksStartedByCallbacksInsideAWalkLeaveTheOuterWalkWhole) {
  // Builds an inactive parent with three children that are active themselves, so their probes wait
  // until the parent is switched on. The labels are the name and a number, such as "p1" to "p3".
  const auto family = [&](const std::string& name) {
    SceneObject* parent = runtime().CreateObject(name);
    parent->SetActive(false);
    std::vector<Probe*> probes;
    for (int i = 1; i <= 3; ++i)
      probes.push_back(runtime().CreateObject(name + std::to_string(i), parent)->AddComponent<Probe>(name + std::to_string(i)));
    return std::pair{parent, probes};
  };
  auto [other, others] = family("o");
  auto [parent, probes] = family("p");
  // The capture makes its own copy of the pointer, since a structured binding cannot be captured
  // by plain name before C++20.
  probes[0]->onCreate = [other = other] { other->SetActive(true); };
  parent->SetActive(true);
  // The o family runs in full between p1's create and activate. After it the outer walk goes on
  // with p1 and still reaches p2 and p3.
  EXPECT_EQ(journal, (std::vector<std::string>{"p1.create", "o1.create", "o1.activate", "o2.create", "o2.activate",
                                               "o3.create", "o3.activate", "p1.activate", "p2.create", "p2.activate",
                                               "p3.create", "p3.activate"}));

  journal.clear();
  // Set on the middle child so that the outer walk has objects both behind it and ahead of it when
  // the inner one starts.
  probes[1]->onDestroy = [this, other = other] { runtime().DestroyNow(other); };
  runtime().DestroyNow(parent);
  EXPECT_EQ(journal, (std::vector<std::string>{"p1.deactivate", "p1.destroy", "p2.deactivate", "p2.destroy",
                                               "o1.deactivate", "o1.destroy", "o2.deactivate", "o2.destroy",
                                               "o3.deactivate", "o3.destroy", "p3.deactivate", "p3.destroy"}));
}

TEST_F(LifeCycleTest, ActivityFollowsTheParentsAndDeactivationRunsOnDeactivate) {
  SceneObject* parent = runtime().CreateObject("p");
  SceneObject* child = runtime().CreateObject("c", parent);
  child->AddComponent<Probe>("c");
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // Create appears once. Switching the parent off and on again repeats only the deactivate and
  // activate calls.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.create", "c.activate", "c.deactivate", "c.activate"}));
}

TEST_F(LifeCycleTest, BuildDefersTheLifeCycleUntilFieldsAreSet) {
  Probe* probe = nullptr;
  runtime().Build([&] {
    probe = runtime().CreateObject("a")->AddComponent<Probe>("a");
    EXPECT_TRUE(journal.empty());
  });
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.activate"}));
}

TEST_F(LifeCycleTest, DisabledComponentIsCreatedButNotActivatedNorStarted) {
  SceneObject* o = runtime().CreateObject("a");
  // Done inside Build because outside it AddComponent would activate the probe before
  // SetEnabled(false) could be reached.
  runtime().Build([&] { o->AddComponent<Probe>("a")->SetEnabled(false); });
  StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create"}));
  o->GetComponent<Probe>()->SetEnabled(true);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.activate", "a.start"}));
}

// Starting skips frames in which nothing waiting became active; an object
// activated after many frames, or from inside another component's OnStart,
// still starts before its next frame.
TEST_F(LifeCycleTest, AComponentThatWaitedInactiveStartsBeforeTheFrameAfterItsActivation) {
  SceneObject* late = runtime().CreateObject("late");
  late->SetActive(false);
  late->AddComponent<Probe>("late");
  SceneObject* woken = runtime().CreateObject("woken");
  woken->SetActive(false);
  woken->AddComponent<Probe>("woken");
  // Frames with nothing to start, so that the later activation has to wake the starting step
  // again.
  StepFrames(3);
  late->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.activate", "late.start"}));

  class Waker : public Component {
   public:
    SceneObject* target = nullptr;
    void OnStart() override { target->SetActive(true); }
  };
  // The target is set after the component was added, which is early enough because it is first
  // read in OnStart, during the next frame.
  runtime().CreateObject("waker")->AddComponent<Waker>()->target = woken;
  StepFrames(1);
  // The object was woken while that frame's starts were running, so its own start waits for the
  // following frame.
  EXPECT_EQ(journal.back(), "woken.activate");
  StepFrames(1);
  EXPECT_EQ(journal.back(), "woken.start");
}

TEST_F(LifeCycleTest, DestroyedObjectsHandlesReadEmptyAndTheirComponentsAreDestroyed) {
  SceneObject* parent = runtime().CreateObject("p");
  SceneObject* child = runtime().CreateObject("c", parent);
  Ref<SceneObject> parentRef = parent;
  Ref<Probe> probeRef = child->AddComponent<Probe>("c");

  runtime().Destroy(parent);
  EXPECT_TRUE(parentRef);  // deferred to the end of the frame
  StepFrames(1);
  EXPECT_FALSE(parentRef);
  // Only the parent was passed to Destroy; the child and its probe go with it.
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(journal.back(), "c.destroy");
  EXPECT_TRUE(runtime().roots().empty());

  SceneObject* other = runtime().CreateObject("o");
  Ref<SceneObject> otherRef = other;
  runtime().DestroyNow(other);
  EXPECT_FALSE(otherRef);
}

TEST_F(LifeCycleTest, DestroyAfterScaledSecondsWaitsForScaledTime) {
  Ref<SceneObject> o = runtime().CreateObject("o");
  runtime().Destroy(o.get(), 1.f);
  // With the scale at 0 the two seconds stepped add nothing to scaled time, so the one-second
  // delay has not begun to run down.
  time().timeScale = 0.f;
  StepSeconds(2.f);
  EXPECT_TRUE(o);
  time().timeScale = 1.f;
  // A little more than the delay, so rounding in the summed frame times cannot leave the object
  // alive.
  StepSeconds(1.1f);
  EXPECT_FALSE(o);
}

TEST_F(LifeCycleTest, ObjectsCreatedDuringAFrameJoinTheNextWalk) {
  // Makes a probe in the middle of a frame walk, once: later frames find the handle filled and do
  // nothing.
  struct Spawner : Component {
    Ref<Probe> spawned;
    void OnFrame() override {
      if (!spawned) spawned = runtime().CreateObject("late")->AddComponent<Probe>("late");
    }
  };
  auto* spawner = runtime().CreateObject("s")->AddComponent<Spawner>();
  StepFrames(1);
  ASSERT_TRUE(spawner->spawned);
  // The new object was not visited by the walk that was running when it was made; its first visit
  // comes a frame later.
  EXPECT_EQ(spawner->spawned->frames, 0);
  StepFrames(1);
  EXPECT_EQ(spawner->spawned->frames, 1);
}

TEST_F(LifeCycleTest, LookupsOnOwnObjectChildrenAncestorsAndAllScenes) {
  SceneObject* root = runtime().CreateObject("root");
  SceneObject* mid = runtime().CreateObject("mid", root);
  SceneObject* leaf = runtime().CreateObject("leaf", mid);
  auto* rootProbe = root->AddComponent<Probe>("r");
  auto* leafProbe = leaf->AddComponent<Probe>("l");
  EXPECT_EQ(mid->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Probe>(), leafProbe);
  EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);

  root->SetActive(false);
  // With the root inactive the leaf is inactive in the hierarchy too, so neither probe is found.
  // Passing true to the children search below includes them.
  EXPECT_EQ(runtime().FindFirst<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  root->SetActive(true);
  EXPECT_EQ(runtime().FindFirst<Probe>(), rootProbe);
  EXPECT_EQ(runtime().FindAll<Probe>().size(), 2u);
  EXPECT_EQ(runtime().FindObject("leaf"), leaf);
  // The path is relative to the root's own transform, so it starts at "mid" and does not name the
  // root.
  EXPECT_EQ(&root->transform().Find("mid/leaf")->object(), leaf);

  // Among more kinds than a search remembers misses of, every probe, a derived one too, is found.
  SceneObject* crowd = runtime().CreateObject("crowd");
  SceneObject* inner = runtime().CreateObject("inner", crowd);
  for (SceneObject* o : {crowd, inner}) AddFillers(*o, std::make_integer_sequence<int, 40>{});
  auto* crowdProbe = crowd->AddComponent<Probe>("c");
  auto* loud = inner->AddComponent<LoudProbe>();
  EXPECT_EQ(crowd->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{crowdProbe, loud}));
  EXPECT_EQ(inner->GetComponentInChildren<Probe>(), loud);
  EXPECT_EQ(crowd->GetComponentsInChildren<LoudProbe>(), std::vector<LoudProbe*>{loud});
  // The probes on root, leaf and crowd, and the derived one on inner.
  EXPECT_EQ(runtime().FindAll<Probe>().size(), 4u);
}

TEST_F(LifeCycleTest, SpawnedCopiesArePlacedBeforeTheirLifeCycleRuns) {
  engine::Vec3 seenAt{0.f};
  struct Where : Component {
    engine::Vec3* out;
    explicit Where(engine::Vec3* o) : out(o) {}
    void OnCreate() override { *out = transform().position(); }
  };
  // The component reports the position it sees in OnCreate through the pointer. If the copy were
  // placed after its life cycle ran, that would not be the spawn position.
  engine::Prefab prefab = [&](engine::Runtime& rt) {
    SceneObject* o = rt.CreateObject("copy");
    o->AddComponent<Where>(&seenAt);
    return o;
  };
  SceneObject* parent = runtime().CreateObject("parent");
  parent->transform().SetPosition({10.f, 0.f, 0.f});
  SceneObject* a = runtime().Spawn(prefab, {1.f, 2.f, 3.f}, engine::IdentityRotation(), parent);
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(seenAt, engine::Vec3(1.f, 2.f, 3.f));
  // The spawn position is in world space: x is 1 and the parent stands at 10, so the local x is 1
  // - 10 = -9.
  EXPECT_NEAR(a->transform().localPosition().x, -9.f, 1e-5f);
}

TEST_F(LifeCycleTest, TheFrameLoopVisitsOnlyTheHooksAComponentOverridesInTheOrderComponentsWereAdded) {
  struct Framer : Component {
    std::string label;
    void OnFrame() override { journal.push_back(label + ".frame"); }
  };
  struct Late : Component {
    void OnLateFrame() override { journal.push_back("late.late-frame"); }
  };
  // Overrides no hook, so after two frames it must not be among the visited components.
  struct Still : Component {};
  auto* first = runtime().CreateObject("first")->AddComponent<Framer>();
  first->label = "first";
  SceneObject* sleeper = runtime().CreateObject("sleeper");
  sleeper->SetActive(false);
  sleeper->AddComponent<Framer>()->label = "sleeper";  // starts only once it is active
  runtime().CreateObject("late")->AddComponent<Late>();
  runtime().CreateObject("still")->AddComponent<Still>();
  auto* last = runtime().CreateObject("last")->AddComponent<Framer>();
  last->label = "last";

  StepFrames(2);
  // One visit per overridden hook: two framers and one late framer.
  EXPECT_EQ(runtime().walkedComponentCount(), 3u);
  journal.clear();
  sleeper->SetActive(true);
  StepFrames(1);
  // The sleeper takes the place it was attached in, between first and last, although it was
  // activated after both. Late-frame hooks follow once the frame hooks are done.
  EXPECT_EQ(journal, (std::vector<std::string>{"first.frame", "sleeper.frame", "last.frame", "late.late-frame"}));
  StepFrames(2);  // a hook is dropped at its first call, a physics step or two later for OnPhysicsStep
  // The three from before and the sleeper, which now runs as well.
  EXPECT_EQ(runtime().walkedComponentCount(), 4u);
}

// The walk calls each type's hook directly, in runs of neighbours of one type:
// each type must still reach its own final override (a private one included),
// in attachment order across the runs, and a component disabled by an earlier
// one in the same run must be skipped.
TEST_F(LifeCycleTest, EachTypeReachesItsOwnOverrideInOrderAndOneDisabledDuringTheWalkIsSkipped) {
  struct Framer : Component {
    explicit Framer(std::string l) : label(std::move(l)) {}
    std::string label;
    // When set, this component is disabled from inside the walk, right after the frame is noted.
    Component* disables = nullptr;
    void OnFrame() override {
      journal.push_back(label + ".frame");
      if (disables) disables->SetEnabled(false);
    }
  };
  struct Louder : Framer {
    using Framer::Framer;
    void OnFrame() override { journal.push_back(label + ".louder-frame"); }
  };
  // Its overrides are private, so a call that names this type directly would not compile from
  // outside; they must be reached all the same.
  class Hidden : public Component {
    void OnFrame() override { journal.push_back("hidden.frame"); }
    void OnLateFrame() override { journal.push_back("hidden.late-frame"); }
  };
  auto* a = runtime().CreateObject("a")->AddComponent<Framer>("a");
  auto* b = runtime().CreateObject("b")->AddComponent<Framer>("b");
  runtime().CreateObject("c")->AddComponent<Framer>("c");
  runtime().CreateObject("hidden")->AddComponent<Hidden>();
  // Placed between two plain Framers, so calling the base type's hook for the whole stretch would
  // show up as "d.frame".
  runtime().CreateObject("d")->AddComponent<Louder>("d");
  runtime().CreateObject("e")->AddComponent<Framer>("e");
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "b.frame", "c.frame", "hidden.frame", "d.louder-frame",
                                               "e.frame", "hidden.late-frame"}));
  journal.clear();
  a->disables = b;
  StepFrames(1);
  // b comes straight after a in the same run and is missing, so whether it is enabled is checked
  // at its turn and not once for the run.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.frame", "c.frame", "hidden.frame", "d.louder-frame", "e.frame",
                                               "hidden.late-frame"}));
}

TEST_F(LifeCycleTest, ASpawnInsideASpawnedComponentsOnCreateRunsItsOwnCallsThereAndLeavesTheOuterOrderWhole) {
  engine::Prefab inner = [](engine::Runtime& rt) {
    SceneObject* o = rt.CreateObject("inner");
    o->AddComponent<Probe>("inner");
    return o;
  };
  engine::Prefab outer = [&](engine::Runtime& rt) {
    SceneObject* o = rt.CreateObject("outer");
    // Setting the callback after AddComponent works only because Spawn holds the life cycle back
    // until the prefab has returned.
    o->AddComponent<Probe>("first")->onCreate = [&rt, &inner] { rt.Spawn(inner); };
    o->AddComponent<Probe>("second");
    return o;
  };
  runtime().Spawn(outer);
  // A plain spawn after the nested one checks that the nesting left nothing behind: its calls run
  // once and at once.
  runtime().Spawn(inner);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.create", "inner.create", "inner.activate", "first.activate",
                                               "second.create", "second.activate", "inner.create", "inner.activate"}));
}

TEST_F(LifeCycleTest, AnObjectMadeWhereADestroyedOneWasStartsFreshAndTheOldHandlesStayEmpty) {
  std::vector<Ref<SceneObject>> gone;
  std::vector<Ref<Probe>> goneProbes;
  // The first round has no old handles to check; the two later ones make their object after
  // earlier ones were destroyed.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    SceneObject* o = runtime().CreateObject("fresh");
    EXPECT_EQ(o->tag(), "Untagged");
    EXPECT_EQ(o->layer(), 0);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_TRUE(o->children().empty());
    EXPECT_TRUE(o->components().empty());
    EXPECT_EQ(o->transform().localPosition(), engine::Vec3(0.f));
    for (const Ref<SceneObject>& ref : gone) EXPECT_FALSE(ref);
    for (const Ref<Probe>& ref : goneProbes) EXPECT_FALSE(ref);

    // Changes each property checked above, so a value left over from this object would be seen in
    // the next round.
    o->SetTag("Enemy");
    o->SetLayer(5);
    o->transform().SetLocalPosition({1.f, 2.f, 3.f});
    runtime().CreateObject("child", o);
    goneProbes.emplace_back(o->AddComponent<Probe>("p"));
    gone.emplace_back(o);
    runtime().Destroy(o);
    StepFrames(1);
  }
}
