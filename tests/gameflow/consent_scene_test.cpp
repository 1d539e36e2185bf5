// The consent scene as every launch opens it, over the shipped content and
// managers, pressed through the UI pointer; and the fixed scene order.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/loading_smooth_scene_script.h"
#include "core/sniper_constants.h"
#include "platform/ads.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/preferences.h"
#include "scenes/consent_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/gameplay_scene.h"
#include "services/user_consent_manager.h"
#include "tests/support/ui_fixture.h"

namespace fs = std::filesystem;

namespace {

// The settings carry this address to the opener script, and the privacy test expects exactly the
// same text back.
constexpr const char* kPrivacyPage = "https://privacy.example/consent";

// Runs the shipped consent scene with a shell script standing in for the link opener. The
// deployment settings are shared by the whole process, so the fixture keeps a copy of them,
// changes them for its own run and puts them back at the end.
class ConsentSceneTest : public UiTest {
 protected:
  // The body runs after the member initialisers below, so saved_ already holds the untouched
  // settings before SetCurrent replaces them.
  ConsentSceneTest() : content(LoadGameContent(DefaultContentFolder())) {
    engine::Log::SetEchoToStderr(false);
    // The opener writes the address it was given where the test can read it.
    fs::create_directories(openerFolder_);
    {
      // The inner block closes the stream, so the script is completely written before it is made
      // executable and run.
      std::ofstream s(openerFolder_ / "opener");
      // Streaming a path puts it in double quotes, which the shell needs if the temporary folder
      // has a space in its name. printf '%s' adds no newline, so the recorded text can be compared
      // with the address as it is.
      s << "#!/bin/sh\nprintf '%s' \"$1\" > " << opened_ << "\n";
    }
    // A file made through ofstream has no execute permission, and the opener has to be run as a
    // program.
    fs::permissions(openerFolder_ / "opener", fs::perms::owner_all);
    DeploymentSettings settings = DeploymentSettings::Current();
    settings.privacyPolicyPage = kPrivacyPage;
    settings.linkOpener = (openerFolder_ / "opener").string();
    settings.ads = AdsMode::Local;  // the consent reaches the placeholder service, which keeps it
    DeploymentSettings::SetCurrent(settings);
    // This comes last because Launch() hands the current settings to the managers it builds.
    Launch();
  }
  ~ConsentSceneTest() override {
    DeploymentSettings::SetCurrent(saved_);
    fs::remove_all(openerFolder_);
  }

  // Opens the game as a launch does: the managers, then build index 0.
  void Launch() {
    // The scenes have to be registered before one can be loaded by index, and the managers come
    // before the scene, as the component in it works with the ad service.
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings::Current());
    runtime().scenes().LoadScene(scenes::kConsentBuildIndex);
    StepFrames(1);
  }

  // Dereferences the search result, so call it while a scene holding the component is loaded.
  UserConsentManager& consent() { return *runtime().FindFirst<UserConsentManager>(); }
  engine::LocalAdService& ads() { return *runtime().findSystem<engine::LocalAdService>(); }
  // False both for an object that is hidden, itself or through a parent, and for a name that is
  // not found.
  bool Shows(const std::string& name) {
    engine::SceneObject* o = runtime().FindObject(name);
    return o && o->activeInHierarchy();
  }
  // The path starts below ConsentCanvas. A missing or hidden target fails the test, but the
  // assertion leaves just this helper and the test body runs on. One frame passes after the click,
  // so callers see its effect.
  void Press(const std::string& path) {
    engine::Transform* found = runtime().FindObject("ConsentCanvas")->transform().Find(path);
    ASSERT_NE(found, nullptr) << path;
    ASSERT_TRUE(found->object().activeInHierarchy()) << path << " is not shown";
    ClickAt(engine::RectTransform::Of(found->object()).worldRect().center());
    StepFrames(1);
  }
  std::string Opened() {
    // The opener is another process, so this waits in real time, not game frames: at most 200
    // times 10 ms, two seconds.
    for (int i = 0; i < 200 && !fs::exists(opened_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the file before printf fills it, so a file that exists may still be empty
    // for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return engine::ReadWholeFile(opened_).value_or("");
  }
  std::string ActiveScene() { return runtime().scenes().activeSceneName(); }
  // Steps until the main menu is the active scene; the game seconds that took.
  double SecondsUntilMainMenu() {
    const double start = time().time;
    // Gives up after 60 * 20 = 1200 steps and drops the result, so callers check the active scene
    // themselves.
    RunUntil([&] { return ActiveScene() == scenes::kMainMenuScene; }, 60 * 20);
    return time().time - start;
  }

  GameContent content;

 private:
  DeploymentSettings saved_ = DeploymentSettings::Current();
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path openerFolder_ = fs::temp_directory_path() / ("sniper-consent-" + std::to_string(::getpid()));
  // Built from openerFolder_, so it must stay declared after it.
  fs::path opened_ = openerFolder_ / "opened.txt";
};

TEST_F(ConsentSceneTest, AFirstLaunchWaitsForAcceptanceAndOpensTheMainMenuSixSecondsLater) {
  EXPECT_TRUE(Shows("TermsPanel"));
  EXPECT_FALSE(Shows("Background"));
  EXPECT_FALSE(ads().initialized()) << "no consent is known before acceptance";
  // The test device is registered before any consent, while the service is still uninitialised.
  EXPECT_EQ(ads().testDevices(), std::vector<std::string>{DeploymentSettings::Current().adTestDeviceID});
  StepSeconds(20.f);
  EXPECT_EQ(ActiveScene(), scenes::kConsentScene) << "nothing loads until the terms are accepted";

  Press("TermsPanel/Box/Accept");
  EXPECT_FALSE(Shows("TermsPanel"));
  EXPECT_TRUE(Shows("Background"));
  EXPECT_TRUE(ads().initialized());
  EXPECT_TRUE(ads().userConsent());
  EXPECT_TRUE(LogContains("Consent handed to the ad service: True"));
  EXPECT_EQ(runtime().preferences().GetInt(PreferenceKeys::userConsent, 0), 1);
  EXPECT_EQ(runtime().preferences().GetInt(PreferenceKeys::TermsShown, 0), 1);

  const double seconds = SecondsUntilMainMenu();
  EXPECT_EQ(runtime().scenes().activeSceneIndex(), scenes::kMainMenuBuildIndex);
  // Press() has already stepped a frame before the clock is read, so the measured wait may fall
  // one frame short. The upper bound leaves half a second for the load.
  EXPECT_GE(seconds, UserConsentManager::kSecondsBeforeNextScene - 1.0 / 60);
  EXPECT_LT(seconds, UserConsentManager::kSecondsBeforeNextScene + 0.5);
}

// The bar moves from acceptance on, over the wait and then the load, and the
// loading line always holds one whole text, however long the load takes.
TEST_F(ConsentSceneTest, TheWaitAndTheLoadShowTheirProgressInTheFillAndAsAWholePercentage) {
  Press("TermsPanel/Box/Accept");
  std::vector<float> fills;
  const std::vector<std::string> whole = {"Loading", "Loading.", "Loading..", "Loading..."};
  // The limit of 1000 samples ends the loop if the menu does not open; the assertion after it then
  // fails.
  while (ActiveScene() == scenes::kConsentScene && fills.size() < 1000) {
    StepFrames(1);
    // The step may have changed the scene, and the consent component and its canvas belong to the
    // one just left.
    if (ActiveScene() != scenes::kConsentScene) break;
    const float fill = consent().img->fillAmount();
    fills.push_back(fill);
    EXPECT_EQ(consent().text->text, ProgressPercentText(fill));
    const std::string line = runtime().FindObject("ConsentCanvas")->transform().Find("Background/LoadingText")->object().GetComponent<engine::Label>()->text;
    EXPECT_NE(std::find(whole.begin(), whole.end(), line), whole.end()) << line;
  }
  ASSERT_EQ(ActiveScene(), scenes::kMainMenuScene);
  // At 60 frames a second, 300 samples are five seconds of the bar, enough for the checks on its
  // course to mean something.
  ASSERT_GE(fills.size(), 300u);
  // Equal neighbours pass: the bar may pause but must not go back.
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_GT(fills[fills.size() / 2], 0.3f) << "the bar moves while the screen waits";
  EXPECT_GT(fills.back(), 0.9f);
}

// A load that takes long keeps the loading line whole: the texts start over.
TEST_F(ConsentSceneTest, TheLoadingTextsStartOverWhileTheScreenShows) {
  Press("TermsPanel/Box/Accept");
  auto* script = runtime().FindFirst<LoadingSmoothSceneScript>();
  ASSERT_NE(script, nullptr);
  // With four texts, nine periods are two full rounds and one more step, which gives the second
  // text, "Loading.". The extra 0.01 s keeps the check off the exact moment of change.
  StepSeconds(LoadingSmoothSceneScript::kSecondsPerText * 9.f + 0.01f);  // past the fourth text, twice over
  EXPECT_EQ(script->loadingText->text, "Loading.");
}

TEST_F(ConsentSceneTest, ASecondLaunchSkipsTheTermsAndHandsTheStoredConsentOver) {
  Press("TermsPanel/Box/Accept");
  Relaunch();
  // Nothing is pressed after this launch, so the consent checked below has to come from the stored
  // preferences.
  Launch();
  EXPECT_FALSE(Shows("TermsPanel"));
  EXPECT_TRUE(Shows("Background"));
  EXPECT_TRUE(ads().initialized());
  EXPECT_TRUE(ads().userConsent());
  const double seconds = SecondsUntilMainMenu();
  EXPECT_EQ(ActiveScene(), scenes::kMainMenuScene);
  EXPECT_GE(seconds, UserConsentManager::kSecondsBeforeNextScene - 1.0 / 60);
}

TEST_F(ConsentSceneTest, ThePrivacyPolicyOpensThePageAndLeavesTheTermsOnTopAndPressable) {
  Press("TermsPanel/Box/PrivacyPolicy");
  EXPECT_EQ(Opened(), kPrivacyPage);
  EXPECT_TRUE(Shows("TermsPanel"));
  // Opening the policy must not count as acceptance, so no countdown may be running during these
  // ten seconds.
  StepSeconds(10.f);
  EXPECT_EQ(ActiveScene(), scenes::kConsentScene) << "declining loads nothing";
  EXPECT_EQ(runtime().preferences().GetInt(PreferenceKeys::TermsShown, 0), 0);
  // The background now shows too, beneath the panel: the accept button still takes the press.
  Press("TermsPanel/Box/Accept");
  EXPECT_FALSE(Shows("TermsPanel"));
  SecondsUntilMainMenu();
  EXPECT_EQ(ActiveScene(), scenes::kMainMenuScene);
}

TEST_F(ConsentSceneTest, ThePercentageIsTheWholePartOfTheProgress) {
  // 0.456 gives 45, not 46, and 0.999 stays at 99, so 100 is not shown early. As a float 0.9 lies
  // just below nine tenths, yet it must still show 90 and not 89.
  const struct {
    float progress;
    const char* shown;
  } cases[] = {{0.f, "0"}, {0.456f, "45"}, {0.999f, "99"}, {0.9f, "90"}, {1.f, "100"}};
  for (const auto& c : cases) EXPECT_EQ(ProgressPercentText(c.progress), c.shown) << c.progress;
}

// The component on its own, in scenes of a test's making, with no ad service.
class ConsentManagerTest : public UiTest {
 protected:
  ConsentManagerTest() { engine::Log::SetEchoToStderr(false); }

  // Registers `index` with the manager and index + 1 as a scene that counts its loads.
  void Register(int index) {
    // The builder runs when the scene is loaded, so terms, privacy, background and manager stay
    // null until then. The three objects start inactive, so one that is active later was shown by
    // the manager.
    runtime().scenes().Register({index, "WithConsent", [this](engine::Runtime& rt) {
                                   engine::SceneObject* canvas = NewCanvas();
                                   terms = rt.CreateObject("Terms", canvas);
                                   terms->SetActive(false);
                                   privacy = rt.CreateObject("Privacy", canvas);
                                   privacy->SetActive(false);
                                   background = rt.CreateObject("Background", canvas);
                                   auto* c = rt.CreateObject("Consent")->AddComponent<UserConsentManager>();
                                   c->TermsPanel = terms;
                                   c->PrivacyButton = privacy;
                                   c->Background = background;
                                   manager = c;
                                 }});
    runtime().scenes().Register({index + 1, "Next", [this](engine::Runtime&) { ++nextLoads; }});
  }

  engine::SceneObject *terms = nullptr, *privacy = nullptr, *background = nullptr;
  UserConsentManager* manager = nullptr;
  int nextLoads = 0;
};

// Gives the manager build index 1 instead of the consent scene's index 0; the counting scene then
// sits at index 2.
TEST_F(ConsentManagerTest, InAnotherSceneOnlyThePrivacyButtonShowsAndNothingLoads) {
  Register(1);
  runtime().scenes().Register({0, "First", [](engine::Runtime&) {}});
  runtime().scenes().LoadScene(1);
  StepFrames(1);
  EXPECT_TRUE(privacy->activeSelf());
  EXPECT_FALSE(background->activeSelf());
  EXPECT_FALSE(terms->activeSelf());
  StepSeconds(10.f);
  EXPECT_EQ(nextLoads, 0);
}

TEST_F(ConsentManagerTest, AcceptingTwiceLoadsTheNextSceneOnceAndNeedsNoAdService) {
  Register(0);
  runtime().scenes().LoadScene(0);
  StepFrames(1);
  ASSERT_TRUE(terms->activeSelf());
  ASSERT_EQ(runtime().findSystem<engine::AdService>(), nullptr);
  // A double press, both in one frame.
  manager->CallOperation("OnClickYes");
  manager->CallOperation("OnClickYes");
  StepSeconds(10.f);
  EXPECT_EQ(nextLoads, 1);
}

using SceneOrder = HeadlessTest;

TEST_F(SceneOrder, ConsentThenMainMenuThenGamePlayByBuildIndex) {
  engine::Runtime& rt = runtime();
  const GameContent content = LoadGameContent(DefaultContentFolder());
  scenes::RegisterGameScenes(rt, content);
  const struct {
    int index;
    const char* name;
  } order[] = {{0, scenes::kConsentScene}, {1, scenes::kMainMenuScene}, {2, scenes::kGamePlayScene}};
  for (const auto& scene : order) {
    // Asserted, not expected, because the next line dereferences the result.
    ASSERT_NE(rt.scenes().Find(scene.index), nullptr) << scene.index;
    EXPECT_EQ(rt.scenes().Find(scene.index)->name, scene.name);
  }
}

}  // namespace
