/*
 * Loads scenes registered by index and name, and checks which objects remain, when the switch
 * takes place and what a failed request leaves alone. The fixture registers two small scenes whose
 * build functions create recognisable objects, one of them kept across loads. A load asked for
 * between frames happens at once, one asked for inside a frame hook waits for the end of that
 * frame, and an asynchronous one advances frame by frame.
 */
#include "tests/support/headless_fixture.h"

namespace {
struct Marker : engine::Component {
  int created = 0;
  void OnCreate() override { ++created; }
};

class SceneTest : public HeadlessTest {
 protected:
  // Registers the scenes without loading one, so each test has to load its starting scene itself.
  SceneTest() {
    runtime().scenes().Register({0, "First", [](engine::Runtime& rt) {
                                   rt.CreateObject("first-object")->AddComponent<Marker>();
                                   rt.KeepAcrossLoads(rt.CreateObject("keeper"));
                                 }});
    runtime().scenes().Register({1, "Second", [](engine::Runtime& rt) { rt.CreateObject("second-object"); }});
  }
};
}  // namespace

TEST_F(SceneTest, LoadingDestroysEveryObjectNotMarkedToSurvive) {
  ASSERT_TRUE(runtime().scenes().LoadScene(0));
  EXPECT_EQ(runtime().scenes().activeSceneName(), "First");
  EXPECT_EQ(runtime().FindFirst<Marker>()->created, 1);
  // This reference turns false once the object is destroyed, so it can be tested after the load
  // where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> first = runtime().FindObject("first-object");

  ASSERT_TRUE(runtime().scenes().LoadScene("Second"));
  EXPECT_FALSE(first);
  EXPECT_EQ(runtime().scenes().activeSceneIndex(), 1);
  std::vector<std::string> names;
  for (const auto& root : runtime().roots()) names.push_back(root->name());
  // The kept object from the first scene stands ahead of the one built by the second, and
  // "first-object" is gone.
  EXPECT_EQ(names, (std::vector<std::string>{"keeper", "second-object"}));
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  struct Loader : engine::Component {
    bool* stillHere;
    explicit Loader(bool* out) : stillHere(out) {}
    void OnFrame() override {
      // The old scene must still be intact when this call returns, which the lookup that follows
      // records.
      runtime().scenes().LoadScene("Second");
      *stillHere = runtime().FindObject("first-object") != nullptr;
    }
  };
  runtime().scenes().LoadScene(0);
  bool stillHere = false;
  // Created after the first scene is loaded, because a load would destroy it as it is not marked
  // to be kept.
  engine::Ref<Loader> ref = runtime().CreateObject("loader")->AddComponent<Loader>(&stillHere);
  StepFrames(1);
  EXPECT_TRUE(stillHere);
  EXPECT_FALSE(ref);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Second");
}

TEST_F(SceneTest, AsyncLoadRisesTo09AndWaitsForActivation) {
  runtime().scenes().LoadScene(0);
  auto load = runtime().scenes().LoadSceneAsync("Second");
  ASSERT_TRUE(load);
  // Holds the finished load back, so progress climbs to 0.9 and stays there, with the first scene
  // active, until this is set again.
  load->allowSceneActivation = false;
  StepFrames(engine::SceneLoader::kAsyncFrames / 2);
  EXPECT_GT(load->progress, 0.f);
  EXPECT_LT(load->progress, 0.9f);
  // Runs well past the loading frames, so a load that ignored the hold would have switched scenes
  // by now.
  StepFrames(engine::SceneLoader::kAsyncFrames * 2);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "First");
  load->allowSceneActivation = true;
  StepFrames(1);
  EXPECT_TRUE(load->isDone);
  EXPECT_FLOAT_EQ(load->progress, 1.f);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Second");
}

TEST_F(SceneTest, UnknownScenesAreLoggedAndNothingChanges) {
  runtime().scenes().LoadScene(0);
  EXPECT_FALSE(runtime().scenes().LoadScene("Nowhere"));
  EXPECT_EQ(runtime().scenes().LoadSceneAsync(7), nullptr);
  EXPECT_TRUE(LogContains("'Nowhere'"));
  EXPECT_EQ(runtime().scenes().activeSceneName(), "First");
}
