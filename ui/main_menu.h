// MainMenu: runs the main-menu scene. It switches the screens (only one of the
// seven shows after a switch), keeps every coin label on the balance, applies
// the sound setting, starts the menu music, places the menu's ads and loads
// the gameplay scene behind the loading screen.
//
// On entering the scene the clock is put back to normal speed (time scale 1,
// physics step 0.02 s), whatever the gameplay scene left behind: a pause, slow
// fire or the bullet camera's short step. A return from a level that asks for
// the level selection opens it directly, and offers the welcome gift once.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui_widgets.h"

class MainMenu : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mainMenu;
  engine::Ref<engine::SceneObject> levelSelection;
  engine::Ref<engine::SceneObject> storeSelection;
  engine::Ref<engine::SceneObject> gunUpgrade;
  engine::Ref<engine::SceneObject> dailyRewardScreen;
  engine::Ref<engine::SceneObject> settingScreen;
  engine::Ref<engine::SceneObject> coinsCounter;
  // On the coins screen: says no video is available when one was asked for and none was.
  engine::Ref<engine::SceneObject> noVideoNotice;
  engine::Ref<engine::SceneObject> loadingScreen;
  std::vector<engine::Ref<engine::Label>> coins;
  engine::Ref<engine::SceneObject> welcome;
  engine::Ref<engine::Label> val;
  std::vector<std::string> stringToShow;
  engine::Ref<engine::Label> text;
  engine::Ref<engine::Image> img;
  engine::Ref<engine::Slider> soundSliderValue;
  // The loading interstitial has been shown in this program run.
  static bool oneTimeAd;

  static constexpr int kFreeCoins = 500;

  void SwitchScreens();
  void ShowMainMenu();
  void ShowLevelection();
  void ShowStoreSelection();
  void ShowGunUpgrade();
  void ShowSetttingScreen();
  void ShowCoinsCounter();
  // The back button of the screen `obj`: the store and the settings go to the
  // main menu, the level selection and the gun upgrades to the store, the
  // coins screen to the screen it was opened from; any other object changes
  // nothing.
  void BackStack(const engine::SceneObject* obj);

  // Both show the loading screen and load the gameplay scene; a press while a
  // load is under way starts no second one.
  void StartGameMissionSelection();
  void BackToLoading();
  // Reads the slider (not the argument), stores it as "Sound" and applies it.
  void SoundSliderValueChange(float value);
  // Offers the rewarded video; its 500 coins are paid when it was watched to the
  // end. With none available, the coins screen says so.
  void FreeCash();
  void IncreaseCoinsBy(int val);
  void RateUS();
  void MoreAppsLinks();
  void PrivacrPolicyLink();

  bool loading() const { return loading_; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void Show(const engine::Ref<engine::SceneObject>& screen);
  void ShowCoinBalance();
  void ApplySoundSetting();
  void SetMasterVolume(float volume);
  void StartMenuMusic();
  engine::Routine LoadGamePlay();

  bool loading_ = false;
  // The screen the coins screen was opened from (its back button returns there).
  engine::Ref<engine::SceneObject> coinsOpenedFrom_;
};
