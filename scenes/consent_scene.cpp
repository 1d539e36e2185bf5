/*
 * Builds the launch scene: a camera, a canvas and a UserConsentManager whose fields are filled
 * with the pieces it works on. The manager is created first because both builders write into it:
 * one hands over the loading background with its bar and percentage, the other the terms panel.
 * The two terms buttons call the manager back by operation name. The background starts hidden, the
 * terms panel is left as NewPanel makes it.
 */
#include "scenes/consent_scene.h"

#include "core/deployment_settings.h"
#include "core/loading_smooth_scene_script.h"
#include "platform/engine/render/camera.h"
#include "scenes/ui_factory.h"
#include "services/user_consent_manager.h"

namespace scenes {

namespace {

constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Color kBackgroundColor{0.06f, 0.08f, 0.11f, 1.f};
constexpr engine::Color kBoxColor{0.11f, 0.14f, 0.19f, 1.f};
constexpr engine::Color kBarColor{0.2f, 0.24f, 0.3f, 1.f};
constexpr engine::Color kSecondaryButtonColor{0.3f, 0.36f, 0.45f, 1.f};
constexpr engine::Vec2 kBarSize{1100.f, 36.f};

constexpr const char* kTermsText =
    "Welcome, sniper. To keep the game free we show adverts and count how the missions are played. "
    "By accepting you agree to the terms of use and allow personalised adverts. "
    "Read how your data is used in the privacy policy.";

// "Loading" with none to three dots; the script shows them over and over.
std::vector<std::string> LoadingTexts() {
  // Gives "Loading", "Loading.", "Loading.." and "Loading..."; a count of 0 makes an empty string,
  // so the first text has no dots.
  std::vector<std::string> texts;
  for (size_t dots = 0; dots < 4; ++dots) texts.push_back("Loading" + std::string(dots, '.'));
  return texts;
}

// Shown while the main menu is prepared: the title, the loading line and the
// progress bar with its percentage. Built first, so the terms panel draws over it.
void BuildBackground(engine::Runtime& rt, engine::SceneObject* canvas, UserConsentManager& consent) {
  engine::SceneObject* background = NewFullRect(rt, "Background", canvas);
  background->AddComponent<engine::Image>()->color = kBackgroundColor;
  NewLabel(rt, "Title", background, {kCenter, {0.f, 220.f}, {1400.f, 200.f}}, "SNIPER", 180.f)->color = kButtonColor;
  // The script sits on the background itself, not on the canvas or the manager, so it belongs to
  // an object that is inactive until the background is shown.
  auto* script = background->AddComponent<LoadingSmoothSceneScript>();
  // Left-aligned, so the word stays put as the dots come and go.
  script->loadingText = NewLabel(rt, "LoadingText", background, {kCenter, {20.f, -120.f}, {300.f, 80.f}}, "", 56.f);
  script->loadingText->alignment = engine::TextAlignment::Left;
  script->loadingText->color = kTextColor;
  script->loadingTexts = LoadingTexts();

  NewImage(rt, "LoadingBar", background, {kCenter, {0.f, -220.f}, kBarSize}, kBarColor);
  // Has the same position and size as the bar and is made after it, so the filled part covers the
  // track exactly.
  consent.img = NewImage(rt, "LoadingFill", background, {kCenter, {0.f, -220.f}, kBarSize}, kButtonColor);
  consent.img->type = engine::ImageType::Filled;
  consent.img->fillMethod = engine::FillMethod::Horizontal;
  // Starts at nothing, matching the "0" in the percentage label; both are handed to the manager,
  // which holds them as `img` and `text`.
  consent.img->SetFillAmount(0.f);
  consent.text = NewLabel(rt, "LoadingPercent", background, {kCenter, {0.f, -300.f}, {300.f, 70.f}}, "0", 48.f);
  consent.text->color = kTextColor;
  // Switched off only once its children and script are in place; the manager keeps the reference
  // needed to show it later.
  background->SetActive(false);
  consent.Background = background;
}

// The full-screen terms panel: the text, the accept button and the privacy-policy link.
void BuildTermsPanel(engine::Runtime& rt, engine::SceneObject* canvas, UserConsentManager& consent) {
  engine::SceneObject* panel = NewPanel(rt, "TermsPanel", canvas);
  engine::SceneObject* box = NewRect(rt, "Box", panel, {kCenter, {0.f, 0.f}, {1240.f, 760.f}});
  box->AddComponent<engine::Image>()->color = kBoxColor;
  // Anchored to the top edge of the box, 90 below it, whereas the buttons are anchored to the
  // bottom edge, 120 above it. Changing the height of the box therefore moves the title and the
  // buttons apart but leaves the body near the centre.
  NewLabel(rt, "Title", box, {{0.5f, 1.f}, {0.f, -90.f}, {1100.f, 100.f}}, "TERMS OF USE", 80.f)->color = kButtonColor;
  engine::Label* body = NewLabel(rt, "Body", box, {kCenter, {0.f, 40.f}, {1080.f, 300.f}}, kTermsText, 44.f);
  body->color = kTextColor;
  NewButton(rt, "Accept", box, {{0.5f, 0.f}, {260.f, 120.f}, {480.f, 130.f}}, "ACCEPT", consent, "OnClickYes");
  // This button opens the policy and does not refuse the terms, although the operation it calls is
  // named OnClickNo. The panel has no refusing button.
  engine::Button* privacy = NewButton(rt, "PrivacyPolicy", box, {{0.5f, 0.f}, {-260.f, 120.f}, {480.f, 130.f}},
                                      "PRIVACY POLICY", consent, "OnClickNo");
  privacy->GetComponent<engine::Image>()->color = kSecondaryButtonColor;
  consent.TermsPanel = panel;
}

}  // namespace

void BuildConsentScene(engine::Runtime& rt) {
  engine::SceneObject* cameraObject = rt.CreateObject("ConsentCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->clear = engine::CameraClear::SolidColor;
  // The same colour as the loading background, so the area behind the panels does not change when
  // that background appears.
  camera->clearColor = kBackgroundColor;
  engine::SceneObject* canvas = NewCanvas(rt, "ConsentCanvas");
  engine::SceneObject* holder = rt.CreateObject("UserConsentManager");
  auto* consent = holder->AddComponent<UserConsentManager>();
  // Taken from the current deployment settings while the scene is built, so a later change to them
  // does not reach this manager.
  consent->adTestDeviceID = DeploymentSettings::Current().adTestDeviceID;
  BuildBackground(rt, canvas, *consent);
  BuildTermsPanel(rt, canvas, *consent);
}

}  // namespace scenes
