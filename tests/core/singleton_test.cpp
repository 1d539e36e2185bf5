/*
 * Checks how the singleton bases find, create, register and keep their instance as scenes load and
 * copies appear. The small types below each take one base, and the fixture registers two scenes
 * that build some of them. Copies are counted only after a frame has been stepped, since a surplus
 * one is destroyed at the end of the frame.
 */
#include "core/singleton.h"
#include "core/singleton_base.h"
#include "core/sniper_constants.h"
#include "tests/support/headless_fixture.h"

namespace {
struct PersistentManager : SingletonBase<PersistentManager> {
  int loaded = 0;
  void OnCreate() override {
    SingletonBase::OnCreate();
    // The base step must run first, as it settles which instance is registered. A surplus copy
    // then fails this test and keeps loaded at 0.
    if (Instance() == this) loaded = 1;
  }
};
struct SceneManager : SingletonBase<SceneManager> {
  void OnCreate() override {}  // replaces the step: lives with its scene
};
struct Service : Singleton<Service> {};
struct SceneService : SingletonScene<SceneService> {};
struct Internal : SingletonInternal<Internal> {
  // Reads the slot directly, so looking at it cannot search for or create an instance.
  static Internal* Registered() { return instance.get(); }
};

class SingletonTest : public HeadlessTest {
 protected:
  SingletonTest() {
    auto build = [](engine::Runtime& rt) {
      rt.CreateObject("managers")->AddComponent<PersistentManager>();
      rt.CreateObject("scene-manager")->AddComponent<SceneManager>();
    };
    runtime().scenes().Register({1, "MainMenu", build});
    // GamePlay builds no PersistentManager, so one found after going there and back can only have
    // been carried over or built again by MainMenu.
    runtime().scenes().Register({2, "GamePlay", [](engine::Runtime& rt) {
                                   rt.CreateObject("scene-manager")->AddComponent<SceneManager>();
                                 }});
  }
};
}  // namespace

TEST_F(SingletonTest, LookupFindsNothingWithoutAManagerAndSearchesAgainLater) {
  EXPECT_EQ(SceneManager::Instance(), nullptr);
  // Asked twice because a miss must not be remembered as the final answer; the manager added next
  // still has to be found.
  EXPECT_EQ(SceneManager::Instance(), nullptr);
  auto* m = runtime().CreateObject("m")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), m);
  EXPECT_EQ(runtime().FindObject("SceneManager"), nullptr);  // never creates
}

TEST_F(SingletonTest, ReloadingKeepsOnePersistentManagerWithItsFirstDataAndFindsTheNewSceneManager) {
  runtime().scenes().LoadScene("MainMenu");
  PersistentManager* first = PersistentManager::Instance();
  ASSERT_NE(first, nullptr);
  // OnCreate can only leave 0 or 1 here, so 42 at the end proves that the first manager survived
  // and was not set up again.
  first->loaded = 42;
  SceneManager* oldScene = SceneManager::Instance();

  runtime().scenes().LoadScene("GamePlay");
  EXPECT_NE(SceneManager::Instance(), oldScene);
  EXPECT_NE(SceneManager::Instance(), nullptr);

  runtime().scenes().LoadScene("MainMenu");
  StepFrames(1);  // the copy destroys itself at the end of the frame
  EXPECT_EQ(runtime().FindAll<PersistentManager>().size(), 1u);
  EXPECT_EQ(PersistentManager::Instance(), first);
  EXPECT_EQ(first->loaded, 42);
}

TEST_F(SingletonTest, FindOrCreateMakesOneInstanceOnAnObjectNamedAfterTheType) {
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->object().name(), "Service");
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_EQ(s->object().sceneId(), engine::kPersistentScene);

  // The created Service already holds the slot, so this copy is the one to go.
  runtime().CreateObject("copy")->AddComponent<Service>();
  StepFrames(1);
  EXPECT_EQ(runtime().FindAll<Service>().size(), 1u);
}

TEST_F(SingletonTest, SceneAndInternalVariantsRegisterOnlyIntoAnEmptySlotAndNeverDestroy) {
  auto* a = runtime().CreateObject("a")->AddComponent<SceneService>();
  auto* b = runtime().CreateObject("b")->AddComponent<SceneService>();
  // Gives a copy the frame in which it would have been destroyed; both must still be there
  // afterwards.
  StepFrames(1);
  EXPECT_EQ(SceneService::Instance(), a);
  EXPECT_EQ(runtime().FindAll<SceneService>().size(), 2u);
  EXPECT_NE(b->object().sceneId(), engine::kPersistentScene);

  auto* i1 = runtime().CreateObject("i1")->AddComponent<Internal>();
  runtime().CreateObject("i2")->AddComponent<Internal>();
  EXPECT_EQ(Internal::Registered(), i1);
}

TEST_F(SingletonTest, SaveFilePathJoinsIdentifierAndFileNameWithNoSeparator) {
  EXPECT_EQ(SniperConstants::dataFilepath(),
            dataFolder().string() + "/" + engine::kApplicationIdentifier + "dataFile.txt");
}
