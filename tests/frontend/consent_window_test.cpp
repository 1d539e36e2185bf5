// The consent scene seen in the window: the terms panel with both buttons
// uncovered, also once the background shows beneath it, and the loading
// background that follows acceptance.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "frontend/window_app.h"
#include "platform/engine/ui/ui.h"
#include "scenes/consent_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/ui_factory.h"
#include "services/user_consent_manager.h"
#include "tests/frontend/picture.h"
#include "tests/frontend/window_screenshot.h"
#include "tests/support/headless_fixture.h"

namespace {

const std::filesystem::path kArtefacts = SNIPER_TEST_ARTEFACTS;

class ConsentWindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display";
    std::filesystem::create_directories(kArtefacts);
    engine::Log::SetEchoToStderr(false);
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kConsentBuildIndex);
    StepFrames(1);
  }

  Picture Screenshot(const std::string& file, int width = 1280, int height = 720) {
    return WindowScreenshot(runtime(), kArtefacts / file, width, height);
  }
  engine::SceneObject& Ui(const std::string& path) {
    return runtime().FindObject("ConsentCanvas")->transform().Find(path)->object();
  }
  // The colour just inside the left end of a button, clear of its caption (1280x720 shots).
  engine::Color ButtonFace(const Picture& shot, const std::string& path) {
    const engine::Rect rect = engine::RectTransform::Of(Ui(path)).worldRect();
    return shot.AtFromBottom(CanvasPixel({rect.min.x + 15.f, rect.center().y}));
  }
  void Press(const std::string& path) {
    auto& ui = runtime().system<engine::UiSystem>();
    const engine::Vec2 pixel = runtime().screen().ToScreen(engine::RectTransform::Of(Ui(path)).worldRect().center());
    ui.PointerDown(pixel);
    ui.PointerUp(pixel);
    StepFrames(1);
  }

  GameContent content = LoadGameContent(DefaultContentFolder());
};

TEST_F(ConsentWindowTest, TheTermsPanelShowsBothButtonsWithTheBackgroundBeneathIt) {
  const Picture first = Screenshot("consent_terms.png");
  ASSERT_EQ(first.width, 1280);
  EXPECT_LT(Distance(ButtonFace(first, "TermsPanel/Box/Accept"), scenes::kButtonColor), 0.03f);
  Screenshot("consent_terms_1080.png", 1920, 1080);

  // Pressing the privacy link with no browser to open shows the background too; the panel stays on top.
  DeploymentSettings settings = DeploymentSettings::Current();
  const DeploymentSettings saved = settings;
  settings.linkOpener = "/bin/true";
  DeploymentSettings::SetCurrent(settings);
  Press("TermsPanel/Box/PrivacyPolicy");
  DeploymentSettings::SetCurrent(saved);
  const Picture declined = Screenshot("consent_terms_declined.png");
  EXPECT_LT(Distance(ButtonFace(declined, "TermsPanel/Box/Accept"), scenes::kButtonColor), 0.03f);
  EXPECT_LT(Distance(ButtonFace(declined, "TermsPanel/Box/Accept"), ButtonFace(first, "TermsPanel/Box/Accept")), 0.01f);
}

TEST_F(ConsentWindowTest, AfterAcceptanceTheBackgroundShowsTheLoad) {
  Press("TermsPanel/Box/Accept");
  StepSeconds(UserConsentManager::kSecondsBeforeNextScene + 0.05f);
  ASSERT_EQ(runtime().scenes().activeSceneName(), scenes::kConsentScene) << "still loading";
  const Picture shot = Screenshot("consent_loading.png");
  Screenshot("consent_loading_1080.png", 1920, 1080);
  // The bar's fill shows at its left end.
  const engine::Rect bar = engine::RectTransform::Of(Ui("Background/LoadingFill")).worldRect();
  EXPECT_LT(Distance(shot.AtFromBottom(CanvasPixel({bar.min.x + 10.f, bar.center().y})), scenes::kButtonColor), 0.05f);
}

}  // namespace
