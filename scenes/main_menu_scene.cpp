/*
 * Builds the menu scene: a camera, a canvas with a backdrop, and the screens, all driven by one
 * MainMenu component on the canvas. Each builder stores its screen and the widgets that change in
 * MainMenu's fields, and its buttons call back into MainMenu, which does the switching between
 * screens. The way into a game runs from the main screen's PLAY to the store, from there to the
 * mission selection, and on behind the loading screen. The MainMenu component must exist before
 * any screen is built, and click sounds are added after all of them.
 */
#include "scenes/main_menu_scene.h"

#include <string>

#include "platform/engine/render/camera.h"
#include "scenes/mission_selection_screen.h"
#include "scenes/player_settings_screen.h"
#include "scenes/store_screen.h"
#include "scenes/ui_factory.h"
#include "scenes/upgrade_screen.h"
#include "services/region_property_reporter.h"
#include "ui/button_sound_handler.h"
#include "ui/hide_while_shown.h"
#include "ui/main_menu.h"
#include "ui/welcome_user.h"

namespace scenes {

namespace {

// Anchors are fractions of the parent's rectangle, with y running upwards. Offsets from a top
// anchor are therefore negative to move down, and those from the right edge negative to move left.
constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Vec2 kTop{0.5f, 1.f};
constexpr engine::Vec2 kTopLeft{0.f, 1.f};
constexpr engine::Vec2 kTopRight{1.f, 1.f};
constexpr engine::Vec2 kButtonSize{560.f, 120.f};
constexpr engine::Color kBackdropColor{0.05f, 0.07f, 0.10f, 1.f};
constexpr engine::Color kCoinColor{1.f, 0.84f, 0.2f, 1.f};
constexpr const char* kCoinSprite = "UI/Coin";
constexpr engine::Color kBarBackColor{0.18f, 0.21f, 0.27f, 1.f};

// A full-screen screen root, inactive, with its title at the top.
engine::SceneObject* NewScreen(engine::Runtime& rt, const std::string& name, engine::SceneObject* canvas,
                               const std::string& title) {
  engine::SceneObject* screen = NewFullRect(rt, name, canvas);
  NewLabel(rt, "Title", screen, {kTop, {0.f, -110.f}, {1200.f, 130.f}}, title, 96.f);
  // The screen starts hidden, and its contents are added afterwards while it is inactive. Showing
  // it is left to MainMenu, through the field the builder stores it in.
  screen->SetActive(false);
  return screen;
}

// The back button in a screen's top-left corner.
void NewBackButton(engine::Runtime& rt, engine::SceneObject* screen, std::function<void()> onClick) {
  NewButton(rt, "Back", screen, {kTopLeft, {170.f, -110.f}, {240.f, 110.f}}, "BACK", std::move(onClick));
}

// The back button that hands its screen to MainMenu.BackStack.
void NewBackStackButton(engine::Runtime& rt, engine::SceneObject* screen, MainMenu& menu) {
  engine::Ref<MainMenu> target(&menu);
  engine::Ref<engine::SceneObject> self(screen);
  // The press looks at the menu's Ref first and does nothing if it is empty. The screen passed on
  // is the one the button sits in, so BackStack learns which screen is being left.
  NewBackButton(rt, screen, [target, self] {
    if (target) target->BackStack(self.get());
  });
}

// A coin balance in a screen's top-right corner, kept current by MainMenu.
void NewCoinBadge(engine::Runtime& rt, engine::SceneObject* screen, MainMenu& menu) {
  engine::SceneObject* badge = NewRect(rt, "CoinBadge", screen, {kTopRight, {-220.f, -110.f}, {340.f, 110.f}});
  badge->AddComponent<engine::Image>()->color = kDialogColor;
  // Icon and number are both anchored to the middle of the badge's left edge, so their x offsets
  // are measured from there.
  NewImage(rt, "CoinIcon", badge, {{0.f, 0.5f}, {60.f, 0.f}, {64.f, 64.f}}, kTextColor, kCoinSprite);
  engine::Label* balance = NewLabel(rt, "Coins", badge, {{0.f, 0.5f}, {200.f, 0.f}, {220.f, 90.f}}, "0", 56.f);
  balance->color = kCoinColor;
  // Joining this list is what keeps a balance current; the "0" above is only the text it starts
  // with. A new label showing coins has to be added here too, as the store's and the coins
  // screen's are.
  menu.coins.push_back(balance);
}

// The operation is the name of a MainMenu action given as text, so the compiler cannot catch a
// mismatch. The unusual spellings passed by callers are part of those names and must change on
// both sides or not at all.
engine::Button* NewMenuButton(engine::Runtime& rt, const std::string& name, engine::SceneObject* screen, float y,
                              const std::string& text, MainMenu& menu, const std::string& operation) {
  return NewButton(rt, name, screen, {kCenter, {0.f, y}, kButtonSize}, text, menu, operation);
}

void BuildMainMenuScreen(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu) {
  engine::SceneObject* screen = NewScreen(rt, "MainMenuScreen", canvas, "SNIPER");
  menu.mainMenu = screen;
  NewLabel(rt, "Subtitle", screen, {kTop, {0.f, -220.f}, {1200.f, 70.f}}, "ONE SHOT. ONE TARGET.", 44.f);
  NewCoinBadge(rt, screen, menu);
  // PLAY opens the store, not a level; the mission selection is reached from the store's next
  // button. The three buttons are 160 apart and 120 high, which leaves a gap of 40 between them.
  NewMenuButton(rt, "Play", screen, 60.f, "PLAY", menu, "ShowStoreSelection");
  NewMenuButton(rt, "FreeCoins", screen, -100.f, "FREE COINS", menu, "ShowCoinsCounter");
  NewMenuButton(rt, "Settings", screen, -260.f, "SETTINGS", menu, "ShowSetttingScreen");
}

// The store, with its ways out handed to MainMenu: back, on to the missions,
// or to the gun upgrades.
void BuildStoreRoot(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu, const GameContent& content) {
  engine::SceneObject* screen = NewScreen(rt, "StoreSelection", canvas, "STORE");
  menu.storeSelection = screen;
  const StoreScreen store = BuildStoreScreen(rt, screen, content);
  // The store's own root sits inside the hidden screen. Turning on its own flag shows nothing yet,
  // but lets it appear as soon as the outer screen is activated.
  store.root->SetActive(true);
  menu.coins.push_back(store.coins);
  const engine::Ref<MainMenu> target(&menu);
  const engine::Ref<engine::SceneObject> self(screen);
  // The store screen only supplies the buttons; where they lead is decided here. BackStack gets
  // the outer screen, the one stored in menu.storeSelection, and not the store's inner root.
  store.back->onClick.Wire([target, self] {
    if (target) target->BackStack(self.get());
  });
  store.next->onClick.Wire([target] {
    if (target) target->ShowLevelection();
  });
  store.upgrade->onClick.Wire([target] {
    if (target) target->ShowGunUpgrade();
  });
  store.freeCoins->onClick.Wire([target] {
    if (target) target->ShowCoinsCounter();
  });
}

// The gun upgrades; its back button hands the screen to MainMenu.BackStack.
void BuildGunUpgradeRoot(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu, const GameContent& content,
                         engine::SceneObject* backdrop) {
  engine::SceneObject* screen = NewScreen(rt, "GunUpgrade", canvas, "");  // the upgrade screen draws its own title
  menu.gunUpgrade = screen;
  // This sits on the outer screen, the object MainMenu switches, so the backdrop follows that
  // screen's visibility.
  screen->AddComponent<HideWhileShown>()->target = backdrop;  // the gun's stage shows through
  engine::SceneObject* upgrades = BuildUpgradeScreen(rt, screen, content);
  // As with the store, the inner root is switched on for good and the outer screen alone decides
  // whether it is seen.
  upgrades->SetActive(true);
  const engine::Ref<MainMenu> target(&menu);
  const engine::Ref<engine::SceneObject> self(screen);
  // The back button is added to the inner root, but hands BackStack the outer screen that
  // menu.gunUpgrade holds.
  AddUpgradeScreenBack(rt, upgrades, [target, self] {
    if (target) target->BackStack(self.get());
  });
  WireUpgradeScreenFreeCoins(upgrades, [target] {
    if (target) target->ShowCoinsCounter();
  });
  NewCoinBadge(rt, screen, menu);
}

// The mission selection; its play button starts the chosen level behind the
// loading screen.
void BuildLevelSelectionRoot(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu,
                             const GameContent& content) {
  engine::SceneObject* screen = NewScreen(rt, "LevelSelection", canvas, "SELECT MISSION");
  menu.levelSelection = screen;
  // The play action is passed by name together with its target, so the text must match MainMenu's
  // action. The inner screen is switched on at once and stays unseen while the outer one is
  // inactive.
  BuildMissionSelectionScreen(rt, screen, content, {&menu, "StartGameMissionSelection", nullptr, ""})->SetActive(true);
  NewBackStackButton(rt, screen, menu);
}

// The daily reward's contents come with its screen; it leads back to the menu.
void BuildDailyRewardScreen(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu) {
  engine::SceneObject* screen = NewScreen(rt, "DailyReward", canvas, "DAILY REWARD");
  menu.dailyRewardScreen = screen;
  NewLabel(rt, "Message", screen, {kCenter, {0.f, 80.f}, {1400.f, 80.f}}, "COME BACK TOMORROW FOR YOUR NEXT REWARD");
  // This button goes straight to the main menu by name, unlike the back buttons, which hand their
  // screen to BackStack.
  NewMenuButton(rt, "Close", screen, -120.f, "MAIN MENU", menu, "ShowMainMenu");
}

void BuildSettingsScreen(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu) {
  engine::SceneObject* screen = NewScreen(rt, "Settings", canvas, "SETTINGS");
  menu.settingScreen = screen;
  NewBackStackButton(rt, screen, menu);
  NewLabel(rt, "VolumeCaption", screen, {kCenter, {-520.f, 220.f}, {300.f, 80.f}}, "VOLUME", 52.f);
  engine::SceneObject* sliderObject = NewRect(rt, "SoundSlider", screen, {kCenter, {120.f, 220.f}, {800.f, 70.f}});
  sliderObject->AddComponent<engine::Image>()->color = kBarBackColor;
  auto* slider = sliderObject->AddComponent<engine::Slider>();
  // The range is set before the handler is wired, so no change of value made by setting it can
  // reach SoundSliderValueChange.
  slider->SetRange(0.f, 1.f);
  slider->onValueChanged.Wire(&menu, &MainMenu::SoundSliderValueChange);
  // MainMenu keeps the slider as well as listening to it, so it can reach the control itself and
  // not just its changes.
  menu.soundSliderValue = slider;
  // The buttons here are 130 apart and 120 high, so only 10 is left between them; a taller button
  // or a smaller step would make them overlap.
  NewMenuButton(rt, "RateUs", screen, 90.f, "RATE US", menu, "RateUS");
  NewMenuButton(rt, "MoreGames", screen, -40.f, "MORE GAMES", menu, "MoreAppsLinks");
  NewMenuButton(rt, "PrivacyPolicy", screen, -170.f, "PRIVACY POLICY", menu, "PrivacrPolicyLink");
  BuildPlayerSettingsPanel(rt, screen);
}

void BuildCoinsScreen(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu) {
  engine::SceneObject* screen = NewScreen(rt, "CoinsCounter", canvas, "COINS");
  menu.coinsCounter = screen;
  NewBackStackButton(rt, screen, menu);
  NewImage(rt, "CoinIcon", screen, {kCenter, {-260.f, 160.f}, {120.f, 120.f}}, kTextColor, kCoinSprite);
  engine::Label* balance = NewLabel(rt, "Balance", screen, {kCenter, {60.f, 160.f}, {480.f, 150.f}}, "0", 120.f);
  balance->color = kCoinColor;
  menu.coins.push_back(balance);
  // The amount comes from MainMenu's constant, so the offer follows a change of it. The text is
  // put together once, when the scene is built.
  NewLabel(rt, "Offer", screen, {kCenter, {0.f, -10.f}, {1400.f, 70.f}},
           "WATCH A VIDEO TO THE END FOR " + std::to_string(MainMenu::kFreeCoins) + " COINS", 44.f);
  NewMenuButton(rt, "WatchVideo", screen, -160.f, "WATCH VIDEO", menu, "FreeCash");
  engine::Label* noVideo = NewLabel(rt, "NoVideo", screen, {kCenter, {0.f, -290.f}, {1400.f, 70.f}},
                                    "NO VIDEO IS AVAILABLE RIGHT NOW, TRY AGAIN LATER", 40.f);
  // The notice is hidden here and its object handed to MainMenu, which can then show it without
  // searching the canvas.
  menu.noVideoNotice = &noVideo->object();
  noVideo->object().SetActive(false);
}

// The gift is taken with the first button; the second, always there, closes the panel.
void BuildWelcomePanel(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu) {
  engine::SceneObject* panel = NewDialog(rt, "WelcomePanel", canvas, {kCenter, {0.f, 0.f}, {1300.f, 620.f}});
  menu.welcome = panel;
  auto* gift = panel->AddComponent<WelcomeUser>();
  NewLabel(rt, "Title", panel, {kCenter, {0.f, 210.f}, {1100.f, 100.f}}, "WELCOME, SNIPER", 76.f);
  // The message starts blank, and WelcomeUser holds the label through which it can be filled.
  gift->textMeshUGUI = NewLabel(rt, "Message", panel, {kCenter, {0.f, 90.f}, {1200.f, 80.f}}, "", 36.f);
  // The coins are centred on the panel: steps of 120 from -240 give x = -240, -120, 0, 120 and
  // 240. Changing their number means moving the start as well, to minus half the total span.
  for (int i = 0; i < 5; ++i) {
    engine::Image* coin = NewImage(rt, "Coin" + std::to_string(i), panel,
                                   {kCenter, {-240.f + 120.f * static_cast<float>(i), -30.f}, {72.f, 72.f}}, kTextColor, kCoinSprite);
    // Each coin is hidden and then listed in the gift component in order from left to right.
    coin->object().SetActive(false);
    gift->coins.push_back(&coin->object());
  }
  engine::Ref<WelcomeUser> giftRef(gift);
  engine::Ref<engine::SceneObject> panelRef(panel);
  // Closing only hides the panel and does not touch the gift, so it works the same whether or not
  // the gift was collected.
  NewButton(rt, "Continue", panel, {kCenter, {300.f, -190.f}, kButtonSize}, "CONTINUE", [panelRef] {
    if (panelRef) panelRef->SetActive(false);
  });
  engine::Button* collect = NewButton(rt, "Collect", panel, {kCenter, {-300.f, -190.f}, kButtonSize}, "COLLECT", [giftRef] {
    if (giftRef) giftRef->GetReward();
  });
  // Hidden once pressed, so the gift's button cannot be pressed twice.
  engine::Ref<engine::SceneObject> pressed(&collect->object());
  // This is a separate handler because it needs the button's own object, which exists only once
  // NewButton has returned. It hides the button alone; the panel is left to the other button.
  collect->onClick.Wire([pressed] {
    if (pressed) pressed->SetActive(false);
  });
}

void BuildLoadingScreen(engine::Runtime& rt, engine::SceneObject* canvas, MainMenu& menu, const GameContent& content) {
  engine::SceneObject* screen = NewPanel(rt, "LoadingScreen", canvas);
  // NewPanel has to supply the Image that is recoloured here. The opaque colour makes the panel
  // cover whatever lies behind it.
  screen->GetComponent<engine::Image>()->color = kBackdropColor;
  menu.loadingScreen = screen;
  NewLabel(rt, "Title", screen, {kCenter, {0.f, 220.f}, {1200.f, 130.f}}, "LOADING", 96.f);
  menu.text = NewLabel(rt, "Line", screen, {kCenter, {0.f, 60.f}, {1400.f, 80.f}}, "", 48.f);
  // The lines to show come from the content, and the label stored just above starts out empty.
  menu.stringToShow = content.loadingLines;
  NewImage(rt, "BarBack", screen, {kCenter, {0.f, -100.f}, {1200.f, 60.f}}, kBarBackColor);
  // The bar has the same rectangle as its background and is made after it. Progress is shown by
  // the filled share, not by resizing: a fill of 0.25 shows 300 of the 1200 units. It starts at 0,
  // in step with the "0" in the percentage label.
  engine::Image* bar = NewImage(rt, "Bar", screen, {kCenter, {0.f, -100.f}, {1200.f, 60.f}}, kButtonColor);
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->SetFillAmount(0.f);
  menu.img = bar;
  menu.val = NewLabel(rt, "Percentage", screen, {kCenter, {0.f, -200.f}, {400.f, 80.f}}, "0", 56.f);
}

// Every button in the canvas plays the click sound.
void AddClickSounds(engine::SceneObject* canvas) {
  // The argument true takes in inactive objects too. Without it the buttons on the hidden screens
  // would be passed over and stay silent.
  for (engine::Button* button : canvas->GetComponentsInChildren<engine::Button>(true))
    button->object().AddComponent<ButtonSoundHandler>();
}

}  // namespace

// The order matters: the backdrop is made before the upgrade screen that hides it, and MainMenu
// before the builders that fill its fields. A new screen belongs ahead of the click sounds, which
// reach only buttons that already exist.
void BuildMainMenuScene(engine::Runtime& rt, const GameContent& content) {
  engine::SceneObject* cameraObject = rt.CreateObject("MenuCamera");
  cameraObject->AddComponent<engine::Camera>()->clear = engine::CameraClear::SolidColor;
  rt.CreateObject("RegionPropertyReporter")->AddComponent<RegionPropertyReporter>();
  engine::SceneObject* canvas = NewCanvas(rt, "MainMenuCanvas");
  engine::SceneObject* backdrop = NewFullRect(rt, "Backdrop", canvas);
  auto* backdropImage = backdrop->AddComponent<engine::Image>();
  backdropImage->color = kBackdropColor;
  // The backdrop fills the whole canvas but is there only to be seen, so it is kept from catching
  // pointer input.
  backdropImage->raycastTarget = false;
  auto* menu = canvas->AddComponent<MainMenu>();
  BuildMainMenuScreen(rt, canvas, *menu);
  BuildStoreRoot(rt, canvas, *menu, content);
  BuildLevelSelectionRoot(rt, canvas, *menu, content);
  BuildGunUpgradeRoot(rt, canvas, *menu, content, backdrop);
  BuildDailyRewardScreen(rt, canvas, *menu);
  BuildSettingsScreen(rt, canvas, *menu);
  BuildCoinsScreen(rt, canvas, *menu);
  BuildWelcomePanel(rt, canvas, *menu);
  BuildLoadingScreen(rt, canvas, *menu, content);
  // This has to stay last: a button added to the canvas afterwards would have no click sound.
  AddClickSounds(canvas);
}

}  // namespace scenes
