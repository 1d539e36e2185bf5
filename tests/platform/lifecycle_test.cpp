#include <string>
#include <utility>
#include <vector>

#include "tests/support/headless_fixture.h"

using engine::Component;
using engine::Ref;
using engine::SceneObject;

namespace {
std::vector<std::string> journal;

// Writes each life-cycle call as "<label>.<call>".
class Probe : public Component {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::function<void()> onCreate;
  void OnCreate() override { Note("create"); if (onCreate) onCreate(); }
  void OnActivate() override { Note("activate"); }
  void OnStart() override { Note("start"); }
  void OnFrame() override { frames++; }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }
  int frames = 0;

 private:
  void Note(const char* what) { journal.push_back(label_ + "." + what); }
  std::string label_;
};

class LoudProbe : public Probe {
 public:
  LoudProbe() : Probe("loud") {}
};

// Components of many kinds that are none of the probes.
template <int N>
class Filler : public Component {};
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
  sleeper->SetActive(false);
  sleeper->AddComponent<Probe>("b");
  EXPECT_TRUE(journal.empty());

  SceneObject* waker = runtime().CreateObject("a");
  waker->SetActive(false);
  auto* a = waker->AddComponent<Probe>("a");
  a->onCreate = [&] {
    sleeper->SetActive(true);
    journal.push_back("returned");
  };
  waker->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "b.create", "b.activate", "returned", "a.activate"}));
}

TEST_F(LifeCycleTest, ActivityFollowsTheParentsAndDeactivationRunsOnDeactivate) {
  SceneObject* parent = runtime().CreateObject("p");
  SceneObject* child = runtime().CreateObject("c", parent);
  child->AddComponent<Probe>("c");
  parent->SetActive(false);
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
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
  StepFrames(3);
  late->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.activate", "late.start"}));

  class Waker : public Component {
   public:
    SceneObject* target = nullptr;
    void OnStart() override { target->SetActive(true); }
  };
  runtime().CreateObject("waker")->AddComponent<Waker>()->target = woken;
  StepFrames(1);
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
  time().timeScale = 0.f;
  StepSeconds(2.f);
  EXPECT_TRUE(o);
  time().timeScale = 1.f;
  StepSeconds(1.1f);
  EXPECT_FALSE(o);
}

TEST_F(LifeCycleTest, ObjectsCreatedDuringAFrameJoinTheNextWalk) {
  struct Spawner : Component {
    Ref<Probe> spawned;
    void OnFrame() override {
      if (!spawned) spawned = runtime().CreateObject("late")->AddComponent<Probe>("late");
    }
  };
  auto* spawner = runtime().CreateObject("s")->AddComponent<Spawner>();
  StepFrames(1);
  ASSERT_TRUE(spawner->spawned);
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
  EXPECT_EQ(runtime().FindFirst<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
  root->SetActive(true);
  EXPECT_EQ(runtime().FindFirst<Probe>(), rootProbe);
  EXPECT_EQ(runtime().FindAll<Probe>().size(), 2u);
  EXPECT_EQ(runtime().FindObject("leaf"), leaf);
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
  EXPECT_EQ(runtime().FindAll<Probe>().size(), 4u);
}

TEST_F(LifeCycleTest, SpawnedCopiesArePlacedBeforeTheirLifeCycleRuns) {
  engine::Vec3 seenAt{0.f};
  struct Where : Component {
    engine::Vec3* out;
    explicit Where(engine::Vec3* o) : out(o) {}
    void OnCreate() override { *out = transform().position(); }
  };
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
  EXPECT_EQ(journal, (std::vector<std::string>{"first.frame", "sleeper.frame", "last.frame", "late.late-frame"}));
  StepFrames(2);  // a hook is dropped at its first call, a physics step or two later for OnPhysicsStep
  EXPECT_EQ(runtime().walkedComponentCount(), 4u);
}
