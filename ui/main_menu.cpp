/*
 * Prepares the menu each time its scene is created, then moves between screens of which Show
 * leaves one active. Creation undoes time changes left by gameplay, picks the first screen, makes
 * sure the coin and sound preferences exist and starts the music. Coins and volume live in the
 * preferences, and the labels are refreshed from there every frame. Starting a mission hands over
 * to the LoadGamePlay routine, which waits for any full-screen ad, plays the loading lines and
 * then loads the gameplay scene.
 */
#include "ui/main_menu.h"

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/level_reward.h"
#include "core/loading_progress.h"
#include "core/sniper_constants.h"
#include "core/sound_manager.h"
#include "platform/ads.h"
#include "platform/engine/audio/audio.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/link_opener.h"
#include "services/user_consent_manager.h"
#include "services/vuskel_analytics_manager.h"

// Static, so it outlives the menu object: the loading interstitial is requested once per program
// run, not once per visit to the menu.
bool MainMenu::oneTimeAd = false;

namespace {

constexpr int kMenuBanner = 0;
constexpr int kMainMenuInterstitial = 0;
constexpr int kUpgradeInterstitial = 1;
constexpr int kLoadingInterstitial = 3;
constexpr int kStoreInterstitial = 7;
constexpr int kFreeCoinsVideo = 5;
constexpr float kSecondsPerLoadingLine = 0.8f;
// The balance a coin label shows when there is none (the scene creates it first).
constexpr int kShownCoinsDefault = 100;
constexpr const char* kMainMenuEvent = "MM_LD";

// The second argument serves the log message alone; a failed opening is logged and the menu
// carries on.
void OpenLink(const std::string& address, const char* what) {
  const DeploymentSettings& settings = DeploymentSettings::Current();
  if (!engine::LinkOpener(settings.linkOpener).Open(address))
    engine::Log::Warning(std::string("MainMenu: could not open the ") + what);
}

}  // namespace

void MainMenu::OnCreate() {
  RegisterOperation("ShowMainMenu", &MainMenu::ShowMainMenu);
  RegisterOperation("ShowLevelection", &MainMenu::ShowLevelection);
  RegisterOperation("ShowStoreSelection", &MainMenu::ShowStoreSelection);
  RegisterOperation("ShowGunUpgrade", &MainMenu::ShowGunUpgrade);
  RegisterOperation("ShowSetttingScreen", &MainMenu::ShowSetttingScreen);
  RegisterOperation("ShowCoinsCounter", &MainMenu::ShowCoinsCounter);
  RegisterOperation("StartGameMissionSelection", &MainMenu::StartGameMissionSelection);
  RegisterOperation("BackToLoading", &MainMenu::BackToLoading);
  RegisterOperation("FreeCash", &MainMenu::FreeCash);
  RegisterOperation("RateUS", &MainMenu::RateUS);
  RegisterOperation("MoreAppsLinks", &MainMenu::MoreAppsLinks);
  RegisterOperation("PrivacrPolicyLink", &MainMenu::PrivacrPolicyLink);

  if (auto* ads = runtime().findSystem<engine::AdService>()) {
    // Requested at creation, ahead of need, because FreeCash merely checks whether a video is
    // available and does not load one.
    ads->LoadRewardedVideo(kFreeCoinsVideo);
    ads->HideBanner();
    ads->ShowBanner(kMenuBanner);
  }
  engine::Time& time = runtime().time();
  // Leaving gameplay from the pause menu loads this scene with the time scale still at 0.
  // LoadGamePlay measures its lines in game time, so without this reset they would never end.
  time.timeScale = 1.f;
  time.fixedDeltaTime = 0.02f;

  DataManager* data = DataManager::Instance();
  if (data && data->showLevelSelection) {
    // Cleared at once, so the request holds for one visit and the next creation opens the main
    // screen again.
    data->showLevelSelection = false;
    ShowLevelection();
    // The gift is offered while it was never taken; taking it writes "welcome".
    if (!runtime().preferences().HasKey(PreferenceKeys::welcome) && welcome) welcome->SetActive(true);
  } else {
    ShowMainMenu();
  }

  engine::Preferences& prefs = runtime().preferences();
  for (const auto& label : coins) {
    engine::Log::Info(std::to_string(prefs.GetInt(SniperConstants::coins, kShownCoinsDefault)));
    // On a first launch the log line above prints 100, then 0 is stored and the label shows 0. The
    // key is created inside the loop, so this needs at least one entry in the coins list.
    if (!prefs.HasKey(SniperConstants::coins)) prefs.SetInt(SniperConstants::coins, 0);
    if (label) label->text = std::to_string(prefs.GetInt(SniperConstants::coins, kShownCoinsDefault));
  }
  ApplySoundSetting();
  StartMenuMusic();
}

// Refreshing every frame lets a change of balance from elsewhere, such as a purchase or a video
// reward, reach the labels without a notification.
void MainMenu::OnFrame() { ShowCoinBalance(); }

void MainMenu::ShowCoinBalance() {
  const std::string balance = std::to_string(runtime().preferences().GetInt(SniperConstants::coins, kShownCoinsDefault));
  for (const auto& label : coins)
    if (label) label->text = balance;
}

void MainMenu::ApplySoundSetting() {
  engine::Preferences& prefs = runtime().preferences();
  if (!prefs.HasKey(PreferenceKeys::Sound)) prefs.SetFloat(PreferenceKeys::Sound, 1.f);
  const float volume = prefs.GetFloat(PreferenceKeys::Sound, 1.f);
  // Set without notifying, so putting the stored volume on the slider does not count as a change
  // by the player and write the preference again.
  if (soundSliderValue) soundSliderValue->SetValueWithoutNotify(volume);
  SetMasterVolume(soundSliderValue ? soundSliderValue->value() : volume);
}

void MainMenu::SetMasterVolume(float volume) {
  if (auto* audio = runtime().findSystem<engine::AudioSystem>()) audio->listener().SetVolume(volume);
}

void MainMenu::StartMenuMusic() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound || !sound->gamePlayAudioSource) return;
  // The comparison lets menu music that is already loaded carry on instead of starting over.
  if (sound->gamePlayAudioSource->clip != sound->mmSound) sound->PlayMusic(sound->mmSound);
}

// A new screen has to be added to this list, or it stays visible beneath the others. The loading
// screen, the welcome gift and the no-video notice are not in it and are switched separately.
void MainMenu::SwitchScreens() {
  for (const auto* screen : {&mainMenu, &levelSelection, &storeSelection, &gunUpgrade, &dailyRewardScreen,
                             &settingScreen, &coinsCounter})
    if (*screen) (*screen)->SetActive(false);
}

// Everything goes off before the chosen screen goes on, so showing the current screen again makes
// its components run their deactivate and activate steps.
void MainMenu::Show(const engine::Ref<engine::SceneObject>& screen) {
  SwitchScreens();
  if (screen) screen->SetActive(true);
}

void MainMenu::ShowMainMenu() {
  VuskelAnalyticsManager::reportGeneralEvent(kMainMenuEvent);
  Show(mainMenu);
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowInterstitial(kMainMenuInterstitial);
}

void MainMenu::ShowLevelection() { Show(levelSelection); }

void MainMenu::ShowStoreSelection() {
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowInterstitial(kStoreInterstitial);
  Show(storeSelection);
}

void MainMenu::ShowGunUpgrade() {
  Show(gunUpgrade);
  if (auto* ads = runtime().findSystem<engine::AdService>()) ads->ShowInterstitial(kUpgradeInterstitial);
}

void MainMenu::ShowSetttingScreen() { Show(settingScreen); }

void MainMenu::ShowCoinsCounter() {
  // The opener must be found before Show, which switches every screen off. When neither the store
  // nor the upgrade screen is active, the reference stays empty and BackStack returns to the main
  // screen.
  coinsOpenedFrom_ = {};
  for (const auto* screen : {&storeSelection, &gunUpgrade})
    if (*screen && (*screen)->activeSelf()) coinsOpenedFrom_ = *screen;
  if (noVideoNotice) noVideoNotice->SetActive(false);
  Show(coinsCounter);
}

// Takes the screen being left and picks its parent: level selection and gun upgrade lead to the
// store, the store and the settings to the main screen. The null check at the top also keeps an
// unset screen reference from matching a null argument. Going back from the store reports the
// main-menu event itself and calls Show, which avoids the interstitial that ShowMainMenu would
// request.
void MainMenu::BackStack(const engine::SceneObject* obj) {
  if (!obj) return;
  if (obj == storeSelection.get()) {
    VuskelAnalyticsManager::reportGeneralEvent(kMainMenuEvent);
    Show(mainMenu);
  } else if (obj == levelSelection.get() || obj == gunUpgrade.get()) {
    Show(storeSelection);
  } else if (obj == settingScreen.get()) {
    Show(mainMenu);
  } else if (obj == coinsCounter.get()) {
    if (coinsOpenedFrom_)
      Show(coinsOpenedFrom_);
    else
      ShowMainMenu();
  }
}

void MainMenu::StartGameMissionSelection() {
  // A second press must not start a second loading routine.
  if (loading_) return;
  loading_ = true;
  auto* ads = runtime().findSystem<engine::AdService>();
  if (ads) ads->HideBanner();
  // The flag is set just when an ad service exists, so a start without one does not use up the
  // single request.
  if (!oneTimeAd && ads) {
    ads->ShowInterstitial(kLoadingInterstitial);
    oneTimeAd = true;
  }
  StartRoutine(LoadGamePlay(), "LoadGamePlay");
}

void MainMenu::BackToLoading() { StartGameMissionSelection(); }

// The loading screen comes up once the loading interstitial has closed, so no
// card covers its texts. Its bar fills over the lines and the load as one.
engine::Routine MainMenu::LoadGamePlay() {
  // Without an ad service the condition is false at once and loading starts without a wait.
  co_await engine::WaitWhile([this] {
    const auto* ads = runtime().findSystem<engine::AdService>();
    return ads && ads->ShowingFullScreenAd();
  });
  if (loadingScreen) loadingScreen->SetActive(true);
  // The time for the lines is their number times 0.8 seconds: five lines give 4 seconds.
  const LoadingProgress progress{kSecondsPerLoadingLine * static_cast<float>(stringToShow.size())};
  const double start = runtime().time().time;
  // The lambda captures by reference across suspensions, which works because the locals live in
  // the coroutine's frame until it ends.
  auto show = [&](float waited, float loaded) {
    const float fraction = progress.Fraction(waited, loaded);
    if (val) val->text = ProgressPercentText(fraction);
    if (img) img->SetFillAmount(fraction);
  };
  for (size_t line = 0; line < stringToShow.size(); ++line) {
    if (text) text->text = stringToShow[line];
    // Deadlines count from the common start, 0.8 seconds for the first line and 1.6 for the
    // second, so a frame that overruns one line does not push back all that follow.
    const double lineEnds = start + kSecondsPerLoadingLine * static_cast<double>(line + 1);
    while (runtime().time().time < lineEnds) {
      show(static_cast<float>(runtime().time().time - start), 0.f);
      co_await engine::NextFrame();
    }
  }
  co_await engine::NextFrame();
  std::shared_ptr<engine::AsyncLoad> load = runtime().scenes().LoadSceneAsync("GamePlay");
  if (!load) co_return;
  load->allowSceneActivation = true;
  while (!load->isDone) {
    // The waiting part is passed as complete from here on, so the bar continues from where the
    // lines left it and moves with the load alone.
    show(progress.waitSeconds, load->progress);
    co_await engine::NextFrame();
  }
}

// The argument is ignored and the slider read directly, so the stored volume and the one applied
// are the same value.
void MainMenu::SoundSliderValueChange(float /*value*/) {
  if (!soundSliderValue) return;
  const float volume = soundSliderValue->value();
  runtime().preferences().SetFloat(PreferenceKeys::Sound, volume);
  SetMasterVolume(volume);
}

void MainMenu::FreeCash() {
  auto* ads = runtime().findSystem<engine::AdService>();
  const bool available = ads && ads->IsRewardedVideoAvailable(kFreeCoinsVideo);
  if (noVideoNotice) noVideoNotice->SetActive(!available);
  // Past this point ads is not null, because available can be true only with a service present.
  if (!available) return;
  engine::Preferences& prefs = runtime().preferences();
  // The callback holds the preferences and not the menu, so it does not depend on this object when
  // the video ends. A video that reports no reward credits nothing.
  ads->ShowRewardedVideo(kFreeCoinsVideo, [&prefs](bool rewarded) {
    if (rewarded) CreditCoins(prefs, kFreeCoins);
  });
}

// The parameter hides the label member of the same name, which LoadGamePlay uses for the
// percentage.
void MainMenu::IncreaseCoinsBy(int val) { CreditCoins(runtime().preferences(), val); }

void MainMenu::RateUS() { OpenLink(DeploymentSettings::Current().storePage, "store page"); }

void MainMenu::MoreAppsLinks() { OpenLink(DeploymentSettings::Current().publisherPage, "publisher's page"); }

void MainMenu::PrivacrPolicyLink() { OpenLink(DeploymentSettings::Current().privacyPolicyPage, "privacy-policy page"); }
