// The gun-upgrade screen of the shipped main menu over the shipped content,
// pressed through the UI pointer: the kind on show, the orbit camera, the
// price lists, the balance and the saved levels.
#include <algorithm>

#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/game_save_data.h"
#include "core/gun_upgrades.h"
#include "core/sniper_constants.h"
#include "platform/analytics.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/preferences.h"
#include "scenes/game_scenes.h"
#include "scenes/upgrade_screen.h"
#include "tests/support/menu_path.h"
#include "tests/support/ui_fixture.h"
#include "ui/guns_upgrade.h"
#include "ui/main_menu.h"

namespace {

// The bar that shows the statistic of an upgrade kind, on the upgrade screen and in the store.
struct StatBar {
  // Members are named by pointer, so one row ties a gun's figure to the image on the upgrade
  // screen and to the object name of the store's bar. The first row stands for gun.damage,
  // screen().damage and the object "Damage".
  float GunsData::*statistic;
  engine::Ref<engine::Image> GunsUpgrade::*upgradeScreen;
  const char* store;
};
const StatBar kBars[] = {{&GunsData::damage, &GunsUpgrade::damage, "Damage"},
                         {&GunsData::maxZoom, &GunsUpgrade::maxZoom, "MaxZoom"},
                         {&GunsData::stability, &GunsUpgrade::stability, "Stability"},
                         {&GunsData::reload, &GunsUpgrade::reload, "Reload"}};
const StatBar& BarOf(const UpgradeKind& kind) {
  // Rows are matched by comparing the member pointers, so their order does not matter. A kind
  // whose statistic has no row would give the end of the table, which must not be dereferenced; a
  // new statistic needs a row in kBars.
  return *std::find_if(std::begin(kBars), std::end(kBars), [&](const StatBar& b) { return b.statistic == kind.statistic; });
}

// Works on the shipped main menu like a player: Arrange sets up the gun and the coins, Enter walks
// to the upgrade screen, Press acts on it and Leave returns to the main menu. Enter starts from
// the main menu, so a test that visits the screen more than once has to call Leave in between.
class UpgradeScreenTest : public UiTest {
 protected:
  UpgradeScreenTest() : content(LoadGameContent(DefaultContentFolder())) {
    // Registration and managers come before the scene is loaded by name, and one frame runs before
    // the first lookup.
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
  }

  // The object at `path` below the menu canvas ("UpgradeScreen/BuyWithCoins").
  engine::SceneObject& Ui(const std::string& path) {
    // Paths start below the "GunUpgrade" object of the canvas, so "UpgradeScreen/Level" is looked
    // up as "GunUpgrade/UpgradeScreen/Level". Hidden objects are found too.
    engine::Transform* found = runtime().FindObject("MainMenuCanvas")->transform().Find("GunUpgrade/" + path);
    EXPECT_NE(found, nullptr) << path;
    return found->object();
  }
  bool Shown(const std::string& path) { return Ui(path).activeInHierarchy(); }
  void Press(const std::string& path) {
    // Refuses to click on a hidden button, where the click could land on whatever is drawn at that
    // place.
    ASSERT_TRUE(Shown(path)) << path << " is not shown";
    ClickAt(engine::RectTransform::Of(Ui(path)).worldRect().center());
    StepFrames(1);
  }

  // Owns gun `gun`, makes it the selected gun and sets the balance, as the store would leave them.
  void Arrange(int gun, int coins) {
    DataManager* data = DataManager::Instance();
    // Unlocks only a gun that is still locked, so later cases of a loop can arrange the same gun
    // again.
    if (data->CheckGunLocked(gun)) data->UnlockGunWithIndex(gun);
    data->SetSelectedGun(gun);
    // Written last, so the test starts from this balance whatever the steps before it did.
    runtime().preferences().SetInt(SniperConstants::coins, coins);
    StepFrames(2);
  }
  void Enter() {
    WalkToGunUpgrade(runtime(), [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }
  // Back to the store, then to the main menu, where the next Enter starts.
  void Leave() {
    // Back leads from the upgrade screen to the store only; the press after it leaves the store as
    // well.
    Press("UpgradeScreen/Navigation/Back");
    PressThroughMenu(runtime(), {"StoreSelection/StoreScreen/StoreBack"}, [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }

  GunsUpgrade& screen() { return *Ui(scenes::kUpgradeScreen).GetComponent<GunsUpgrade>(); }
  // The default of -1 tells a balance that was not stored from a balance of 0.
  int Coins() { return runtime().preferences().GetInt(SniperConstants::coins, -1); }
  std::string Text(const std::string& path) { return Ui(path).GetComponent<engine::Label>()->text; }
  std::string Price() {
    return Ui("UpgradeScreen/BuyWithCoins").GetComponentInChildren<engine::Label>()->text;
  }
  // Reads the level from the save file and not from the data manager, so it proves that a purchase
  // reached the disk. The level is the index of the last step bought: 0 after the first purchase,
  // and -1 when the file has no entry for the part.
  int SavedLevel(int gun, const std::string& key) {
    auto saved = DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), nullptr);
    const auto& update = saved->gunsModels.at("gun_" + std::to_string(gun)).update;
    return update.count(key) ? update.at(key) : -1;
  }
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> names;
    // The cast relies on the test runtime using the local analytics, which keeps its records in
    // memory where they can be read back.
    for (const auto& r : static_cast<engine::LocalAnalytics&>(engine::Analytics(runtime())).records())
      names.push_back(r["event"]);
    return names;
  }
  // Buys with the buy button and the dialog's yes, once.
  void Buy() {
    Press("UpgradeScreen/BuyWithCoins");
    Press("UpgradeScreen/ConfirmDialog/Box/Yes");
  }

  GameContent content;
};

TEST_F(UpgradeScreenTest, EveryVisitOpensOnTheScopeWithTheCameraGlidingCloseToIt) {
  Arrange(1, 0);
  // The second visit proves that leaving put everything back: the first one ends on the muzzle tab
  // with the camera aimed at the muzzle.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    Enter();
    GunsUpgrade& s = screen();
    EXPECT_EQ(s.currentShowing, SniperConstants::scope);
    EXPECT_EQ(s.scopeImage->sprite, s.selectedSprite);
    for (auto* tab : {s.ammoImage.get(), s.muzzleImage.get(), s.magzineImage.get()}) EXPECT_EQ(tab->sprite, s.normalSprite);
    // Only the selected gun's model shows, with its bullet, and the bars show its statistics.
    const ShopGunEntity* model = s.guns[1]->GetComponent<ShopGunEntity>();
    // Exactly the selected gun, index 1, may be active.
    for (int i = 0; i < static_cast<int>(s.guns.size()); ++i) EXPECT_EQ(s.guns[i]->activeSelf(), i == 1) << i;
    EXPECT_TRUE(model->Bullet->activeSelf());
    EXPECT_EQ(s.gunName->text, content.staticData.gunData[1].GunName);
    EXPECT_FLOAT_EQ(s.stability->fillAmount(), content.staticData.gunData[1].stability / 100.f);
    EXPECT_FLOAT_EQ(s.reload->fillAmount(), content.staticData.gunData[1].reload / 100.f);

    MouseOrbitScript& orbit = *s.mouseOrbit;
    // Distance and target are set as soon as the screen opens, but the camera itself glides there,
    // so its position is checked only after the frames below.
    EXPECT_EQ(orbit.distance, 0.25f);
    ASSERT_EQ(orbit.target.get(), model->scope.get());
    StepFrames(300);
    EXPECT_NEAR(glm::distance(orbit.transform().position(), model->scope->transform().position()), 0.25f, 1e-3f);
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.999 the
    // camera looks at the scope to within about 2.6 degrees.
    EXPECT_GT(glm::dot(orbit.transform().forward(), glm::normalize(model->scope->transform().position() -
                                                                   orbit.transform().position())), 0.999f);

    // Also leaves the screen on a tab other than the scope, which gives the next visit something
    // to reset.
    Press("UpgradeScreen/Tabs/Muzzle");
    EXPECT_EQ(orbit.target.get(), model->muzzle.get());
    EXPECT_EQ(s.muzzleImage->sprite, s.selectedSprite);
    EXPECT_EQ(s.scopeImage->sprite, s.normalSprite);

    Leave();
    // Gone back to its rest pose in the same frame, and the bullet is put away.
    EXPECT_FALSE(orbit.target);
    // Compared exactly and without further frames, because the camera is put back at once and does
    // not glide.
    EXPECT_EQ(orbit.transform().position(), orbit.position->transform().position());
    EXPECT_FALSE(model->Bullet->activeSelf());
    EXPECT_TRUE(runtime().FindObject("MainMenuScreen")->activeInHierarchy());
  }
  const auto events = AnalyticsEvents();
  // One event for each visit.
  EXPECT_EQ(std::count(events.begin(), events.end(), "QV_gun_upgrade_entered"), 2);
}

// Each step is asked for by its part, its level and its price, takes exactly
// that price, is saved and moves the part's bar by its gain; once every step is
// bought the part says FULLY UPGRADED, and only then.
TEST_F(UpgradeScreenTest, EveryStepOfAListIsSoldInTurnUntilThePartIsFullyUpgraded) {
  // Purchases stay in the save from case to case, so each row takes a pair of gun and part that no
  // other row buys. Together the rows cover lists of one to four steps.
  const struct {
    const char* list;
    int gun;
    const char* tab;
    const char* key;
  } cases[] = {
      {"4 scope steps", 1, "Scope", SniperConstants::scope},
      {"3 muzzle steps", 0, "Muzzle", SniperConstants::muzzleUpdate},
      {"2 ammo steps", 0, "Ammo", SniperConstants::ammoUpdate},
      {"1 magazine step", 0, "Magazine", SniperConstants::magzineUpdate},
      {"2 magazine steps", 4, "Magazine", SniperConstants::magzineUpdate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // Far more coins than needed, so the balance does not stop a purchase here.
    Arrange(c.gun, 100000);
    Enter();
    Press(std::string("UpgradeScreen/Tabs/") + c.tab);
    const UpgradeKind& kind = *FindUpgradeKind(c.key);
    const GunsData& gun = content.staticData.gunData[static_cast<size_t>(c.gun)];
    // The kind holds a pointer to the member with its list, so the same loop serves the scope,
    // muzzle, ammo and magazine lists.
    const std::vector<UpgradeTemplate>& list = gun.upgradedata.*kind.steps;
    engine::Image* bar = (screen().*BarOf(kind).upgradeScreen).get();
    float statistic = gun.*kind.statistic;
    // Level 1 is the part before any step, so a list of 4 steps has 5 levels and ends at "LEVEL 5
    // OF 5".
    const std::string total = std::to_string(list.size() + 1);
    for (size_t bought = 0; bought < list.size(); ++bought) {
      // With nothing bought the part is on level 1 and the dialog offers level 2, hence the 2
      // added here and the 1 added in the level line.
      const std::string next = std::to_string(bought + 2);
      ASSERT_TRUE(Shown("UpgradeScreen/BuyWithCoins")) << bought;
      EXPECT_FALSE(Shown("UpgradeScreen/FullyUpgraded"));
      EXPECT_EQ(Text("UpgradeScreen/Level"), std::string(kind.name) + " LEVEL " + std::to_string(bought + 1) + " OF " + total);
      EXPECT_EQ(Price(), std::to_string(list[bought].price));
      EXPECT_FLOAT_EQ(bar->fillAmount(), statistic / 100.f);
      const int before = Coins();
      Press("UpgradeScreen/BuyWithCoins");
      EXPECT_EQ(Text("UpgradeScreen/ConfirmDialog/Box/Text"), "Upgrade " + std::string(kind.name) + " to level " + next +
                                                                  " for " + std::to_string(list[bought].price) + " coins?");
      Press("UpgradeScreen/ConfirmDialog/Box/Yes");
      EXPECT_EQ(Coins(), before - list[bought].price);
      // The saved value is the index of the step just bought, one less than the number of steps
      // bought.
      EXPECT_EQ(SavedLevel(c.gun, c.key), static_cast<int>(bought));
      EXPECT_FALSE(Shown("UpgradeScreen/ConfirmDialog"));
      // Gains add up on top of the gun's own figure: a figure of 40 with gains of 5 and 10 would
      // show as 0.40, 0.45 and 0.55.
      statistic += static_cast<float>(list[bought].gain);
      EXPECT_FLOAT_EQ(bar->fillAmount(), statistic / 100.f);
    }
    EXPECT_FALSE(Shown("UpgradeScreen/BuyWithCoins"));
    EXPECT_TRUE(Shown("UpgradeScreen/FullyUpgraded"));
    EXPECT_EQ(Text("UpgradeScreen/Level"), std::string(kind.name) + " LEVEL " + total + " OF " + total);
    // Other kinds of the gun are untouched.
    if (c.key != std::string(SniperConstants::scope)) {
      EXPECT_EQ(SavedLevel(c.gun, SniperConstants::scope), -1);
      Press("UpgradeScreen/Tabs/Scope");
      EXPECT_FALSE(Shown("UpgradeScreen/FullyUpgraded"));
    }
    // The store's bar shows the same statistic.
    Leave();
    // The store opens on the selected gun, which is the one just upgraded.
    PressThroughMenu(runtime(), {"MainMenuScreen/Play"}, [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
    // The store's bars fill up over time, unlike the upgrade screen's, which are compared right
    // after the purchase.
    StepFrames(90);
    EXPECT_NEAR(runtime().FindObject(BarOf(kind).store)->GetComponent<engine::Image>()->fillAmount(), statistic / 100.f, 1e-4f);
    // Back on the main menu, where the next case's Enter starts.
    PressThroughMenu(runtime(), {"StoreSelection/StoreScreen/StoreBack"}, [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }
}

TEST_F(UpgradeScreenTest, TheBalanceDecidesBetweenTheDialogAndTheNoticeOfTooFewCoins) {
  const int price = content.staticData.gunData[0].upgradedata.scope[0].price;
  const struct {
    const char* balance;
    int coins;
    bool buys;
  } cases[] = {{"no coins", 0, false}, {"one coin short", price - 1, false}, {"exactly the price", price, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    Arrange(0, c.coins);
    Enter();
    Press("UpgradeScreen/BuyWithCoins");
    EXPECT_EQ(Shown("UpgradeScreen/ConfirmDialog"), c.buys);
    EXPECT_EQ(Shown("UpgradeScreen/GetItNow"), !c.buys);
    if (!c.buys) {
      // One coin short asks for 1 more coin, and an empty balance asks for the whole price.
      EXPECT_EQ(Text("UpgradeScreen/GetItNow/Box/Text"),
                "You need " + std::to_string(price - c.coins) + " more coins for this upgrade.");
    }
    Press(c.buys ? "UpgradeScreen/ConfirmDialog/Box/Yes" : "UpgradeScreen/GetItNow/Box/Ok");
    EXPECT_EQ(Coins(), c.buys ? 0 : c.coins);
    // 0 is the index of the first step, now bought; -1 means that no step was bought.
    EXPECT_EQ(DataManager::Instance()->GetGunsUpdate(0, SniperConstants::scope), c.buys ? 0 : -1);
    EXPECT_FALSE(Shown("UpgradeScreen/ConfirmDialog"));
    EXPECT_FALSE(Shown("UpgradeScreen/GetItNow"));
    EXPECT_TRUE(Shown("UpgradeScreen/Tabs/Scope"));  // back on the screen, free to go on
    Leave();
  }
}

TEST_F(UpgradeScreenTest, ADialogAnsweredNoOrAfterTheCoinsRanOutBuysNothing) {
  const int price = content.staticData.gunData[0].upgradedata.scope[0].price;
  const struct {
    const char* answer;
    const char* button;
    int coinsWhenAnswered;
  } cases[] = {{"no", "No", price}, {"yes with the coins gone", "Yes", price - 1}};
  // Neither answer buys anything, so both cases can start from the same gun and the same first
  // step.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    Arrange(0, price);
    Enter();
    Press("UpgradeScreen/BuyWithCoins");
    // Changes the balance behind the open dialog. It opened with enough coins, so YES has to check
    // the balance again when it is pressed.
    runtime().preferences().SetInt(SniperConstants::coins, c.coinsWhenAnswered);
    Press(std::string("UpgradeScreen/ConfirmDialog/Box/") + c.button);
    EXPECT_FALSE(Shown("UpgradeScreen/ConfirmDialog"));
    EXPECT_EQ(Coins(), c.coinsWhenAnswered);
    EXPECT_EQ(DataManager::Instance()->GetGunsUpdate(0, SniperConstants::scope), -1);
    // The offer still stands at the first step's price, so the screen has not moved on either.
    EXPECT_EQ(Price(), std::to_string(price));
    Leave();
  }
}

TEST_F(UpgradeScreenTest, AGunNotOwnedIsOfferedNothing) {
  // With this balance only the missing ownership can explain why nothing is offered.
  Arrange(0, 100000);
  // Written straight into the save data, so the gun is selected while it stays locked.
  DataManager::Instance()->dataContainer.selectedGun = 2;  // a save naming a gun it does not own
  // No press reaches the screen with such a gun (the store offers no upgrade
  // for it), so the menu is asked to show it.
  runtime().FindObject("MainMenuCanvas")->GetComponent<MainMenu>()->ShowGunUpgrade();
  StepFrames(1);
  for (const char* tab : {"Scope", "Ammo", "Muzzle", "Magazine"}) {
    Press(std::string("UpgradeScreen/Tabs/") + tab);
    EXPECT_FALSE(Shown("UpgradeScreen/BuyWithCoins")) << tab;
    // A locked gun must not be taken for a finished one either: without an offer, the fully
    // upgraded sign stays away too.
    EXPECT_FALSE(Shown("UpgradeScreen/FullyUpgraded")) << tab;
  }
  EXPECT_EQ(Coins(), 100000);
}

}  // namespace
