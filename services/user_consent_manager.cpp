/*
 * Takes the player through the consent step and on to the next scene. On creation it shows the
 * terms, or moves on with the stored answer, or, outside the consent scene, just offers the
 * privacy button. Consent goes to the ad service before the next scene is scheduled; after a wait
 * the load starts, and one progress bar covers both. Two flags keep the scheduling and the load
 * from happening twice, and the load's flag also ends the waiting routine, so the two routines do
 * not both drive the bar.
 */
#include "services/user_consent_manager.h"

#include <cmath>

#include "core/deployment_settings.h"
#include "core/sniper_constants.h"
#include "platform/ads.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/ui/ui_widgets.h"
#include "platform/link_opener.h"

// Rounds down, so 0.999 gives "99" and "100" appears only once the progress reaches 1. No percent
// sign is added.
std::string ProgressPercentText(float progress) {
  return std::to_string(static_cast<int>(std::floor(progress * 100.f)));
}

void UserConsentManager::OnCreate() {
  RegisterOperation("OnClickYes", &UserConsentManager::OnClickYes);
  RegisterOperation("OnClickNo", &UserConsentManager::OnClickNo);
  RegisterOperation("LoadNextScene", &UserConsentManager::LoadNextScene);

  // Registered before any path below can initialize the ad service.
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->RegisterTestDevice(adTestDeviceID);
  if (!InConsentScene()) {
    if (Background) Background->SetActive(false);
    if (PrivacyButton) PrivacyButton->SetActive(true);
    return;
  }
  engine::Preferences& prefs = runtime().preferences();
  // TermsShown is written by OnClickYes and not by OnClickNo, so a player who has not accepted
  // sees the terms again next time.
  if (prefs.GetInt(PreferenceKeys::TermsShown, 0) != 0) {
    if (Background) Background->SetActive(true);
    userConsent = prefs.GetInt(PreferenceKeys::userConsent, 0) != 0;
    HandConsentToAds();
    ScheduleNextScene();
    return;
  }
  if (TermsPanel) TermsPanel->SetActive(true);
}

void UserConsentManager::OnClickYes() {
  engine::Preferences& prefs = runtime().preferences();
  prefs.SetInt(PreferenceKeys::userConsent, 1);
  prefs.SetInt(PreferenceKeys::TermsShown, 1);
  userConsent = true;
  HandConsentToAds();
  if (TermsPanel) TermsPanel->SetActive(false);
  if (Background) Background->SetActive(true);
  // Elsewhere the answer is stored and handed on, but the player stays in the current scene.
  if (InConsentScene()) ScheduleNextScene();
}

// Stores no answer and schedules nothing: it opens the policy page and leaves the terms panel as
// it is.
void UserConsentManager::OnClickNo() {
  const DeploymentSettings& settings = DeploymentSettings::Current();
  if (!engine::LinkOpener(settings.linkOpener).Open(settings.privacyPolicyPage))
    engine::Log::Warning("UserConsentManager: could not open the privacy-policy page");
  if (Background) Background->SetActive(true);
}

void UserConsentManager::LoadNextScene() {
  if (loadStarted_) return;
  loadStarted_ = true;
  StartRoutine(LoadYourAsyncScene(), "LoadYourAsyncScene");
}

bool UserConsentManager::InConsentScene() const {
  return runtime().scenes().activeSceneIndex() == kConsentSceneIndex;
}

void UserConsentManager::HandConsentToAds() {
  engine::Log::Info(std::string("Consent handed to the ad service: ") + (userConsent ? "True" : "False"));
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->Initialize(userConsent);
}

void UserConsentManager::ScheduleNextScene() {
  if (nextSceneScheduled_) return;
  nextSceneScheduled_ = true;
  Invoke("LoadNextScene", kSecondsBeforeNextScene);
  StartRoutine(ShowWaitProgress(), "ShowWaitProgress");
}

engine::Routine UserConsentManager::ShowWaitProgress() {
  const double start = runtime().time().time;
  while (!loadStarted_) {
    // The load counts as 0 here. Times are subtracted as doubles and only the short difference
    // becomes a float, which keeps the precision in a long session.
    ShowProgress(progress_.Fraction(static_cast<float>(runtime().time().time - start), 0.f));
    co_await engine::NextFrame();
  }
}

engine::Routine UserConsentManager::LoadYourAsyncScene() {
  std::shared_ptr<engine::AsyncLoad> load = runtime().scenes().LoadSceneAsync(runtime().scenes().activeSceneIndex() + 1);
  if (!load) co_return;  // the loader has logged it
  load->allowSceneActivation = true;
  while (!load->isDone) {
    // The wait is passed as fully elapsed, so only the load's own progress still moves the bar.
    ShowProgress(progress_.Fraction(kSecondsBeforeNextScene, load->progress));
    co_await engine::NextFrame();
  }
}

void UserConsentManager::ShowProgress(float progress) {
  if (img) img->SetFillAmount(progress);
  if (text) text->text = ProgressPercentText(progress);
}
