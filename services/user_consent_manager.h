// UserConsentManager: the consent screen. In the first scene (build index 0) a
// first launch shows the terms panel and waits for acceptance, which is stored
// ("userConsent" = 1, "TermsShown" = 1) and handed to the ad service; a later
// launch hands the stored flag over at once. Either way the next scene (the
// active index + 1) loads 6 s of game time later, asynchronously; `img` (fill)
// and `text` (whole percent) show the progress of the wait and the load as one
// (LoadingProgress), from the moment the wait begins. In any other
// scene the component only shows the privacy-policy button.
// The privacy page is the deployment setting privacyPolicyPage.
#pragma once

#include <string>

#include "core/loading_progress.h"
#include "platform/engine/objects/component.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

// The percentage shown for a load's progress (0..1): the whole part of progress × 100.
std::string ProgressPercentText(float progress);

class UserConsentManager : public engine::Component {
 public:
  static constexpr int kConsentSceneIndex = 0;
  static constexpr float kSecondsBeforeNextScene = 6.f;

  engine::SceneObject* TermsPanel = nullptr;
  engine::SceneObject* PrivacyButton = nullptr;
  engine::SceneObject* Background = nullptr;
  std::string adTestDeviceID;
  engine::Image* img = nullptr;
  engine::Label* text = nullptr;
  bool userConsent = false;

  void OnClickYes();
  // Opens the privacy-policy page; the terms panel stays up.
  void OnClickNo();
  void LoadNextScene();

 protected:
  void OnCreate() override;

 private:
  bool InConsentScene() const;
  void HandConsentToAds();
  // Schedules LoadNextScene once; later calls do nothing.
  void ScheduleNextScene();
  engine::Routine ShowWaitProgress();
  engine::Routine LoadYourAsyncScene();
  void ShowProgress(float progress);

  LoadingProgress progress_{kSecondsBeforeNextScene};

  bool nextSceneScheduled_ = false;
  bool loadStarted_ = false;
};
