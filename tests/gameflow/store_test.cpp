// The store screen of the shipped main menu, pressed through the UI pointer.
#include "core/data_manager.h"
#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/preferences.h"
#include "scenes/game_scenes.h"
#include "tests/support/menu_path.h"
#include "tests/support/ui_fixture.h"

namespace {

// Runs the shipped main menu with its managers and content. Input goes through clicks at the place
// where a button is drawn, while results are read from the preferences, the data manager and the
// labels.
class StoreTest : public UiTest {
 protected:
  StoreTest() : content(LoadGameContent(DefaultContentFolder())) {
    // The scenes have to be registered and the managers built before the menu is loaded by name.
    // The frame after that lets the new scene run once before the first press.
    scenes::RegisterGameScenes(runtime(), content);
    scenes::BuildPersistentManagers(runtime(), content, DeploymentSettings{});
    runtime().scenes().LoadScene(scenes::kMainMenuScene);
    StepFrames(1);
  }

  // A name, or "parent/child" below a named object.
  engine::SceneObject* Shown(const std::string& name) {
    // Only the first slash splits the name: "ConfirmBuy/Box/Yes" looks up the object "ConfirmBuy"
    // and then its child path "Box/Yes". Without a slash the whole name is the object.
    const size_t slash = name.find('/');
    engine::SceneObject* object = runtime().FindObject(name.substr(0, slash));
    if (object && slash != std::string::npos) {
      engine::Transform* child = object->transform().Find(name.substr(slash + 1));
      object = child ? &child->object() : nullptr;
    }
    // Null stands both for an object that does not exist and for one that is hidden, itself or
    // through a parent.
    return object && object->activeInHierarchy() ? object : nullptr;
  }
  void Press(const std::string& name) {
    engine::SceneObject* object = Shown(name);
    // A failed assertion leaves only this helper, so the calling test goes on to its next line.
    ASSERT_NE(object, nullptr) << name << " is not shown";
    ClickAt(engine::RectTransform::Of(*object).worldRect().center());
    StepFrames(1);
  }
  // From the main menu, as a player goes: PLAY opens the store.
  void OpenStore() {
    PressThroughMenu(runtime(), {"MainMenuScreen/Play"}, [this](engine::SceneObject& button) {
      ClickAt(engine::RectTransform::Of(button).worldRect().center());
      StepFrames(1);
    });
  }
  // Writes the balance past the store. The tests call it before opening the store, so the screen
  // starts from that balance.
  void SetCoins(int coins) { runtime().preferences().SetInt(SniperConstants::coins, coins); }
  int Coins() { return runtime().preferences().GetInt(SniperConstants::coins, 0); }
  DataManager& data() { return *DataManager::Instance(); }
  std::string Text(const std::string& path) {
    engine::SceneObject* object = Shown("StoreScreen/" + path);
    return object ? object->GetComponent<engine::Label>()->text : "(not shown)";
  }
  // Looks the bar up whether or not it is shown; the name has to exist.
  float Fill(const std::string& bar) { return runtime().FindObject(bar)->GetComponent<engine::Image>()->fillAmount(); }

  GameContent content;
};

TEST_F(StoreTest, BuyingAtExactlyThePriceAsksFirstThenOwnsAndSelectsTheGun) {
  const GunsData& gun = content.staticData.gunData[1];
  // Exactly the price is the smallest balance that buys, and it must leave 0.
  SetCoins(gun.cashPrise);
  OpenStore();
  Press("GunButton1");
  ASSERT_NE(Shown("GunButton1/Lock"), nullptr);
  // A locked gun offers its price but no way on; the next and upgrade buttons come only once the
  // gun on show is owned.
  EXPECT_EQ(Shown("StoreNext"), nullptr);
  EXPECT_EQ(runtime().FindObject("BuyWithCoinsText")->GetComponent<engine::Label>()->text, std::to_string(gun.cashPrise));
  // NO leads back to the store with nothing spent; the question comes again on the next press.
  Press("BuyWithCoins");
  EXPECT_EQ(Text("ConfirmBuy/Box/Text"), "Buy " + gun.GunName + " for " + std::to_string(gun.cashPrise) + " coins?");
  Press("ConfirmBuy/Box/No");
  EXPECT_EQ(Shown("ConfirmBuy"), nullptr);
  EXPECT_EQ(Coins(), gun.cashPrise);
  // Asking and answering NO must leave the lock as well as the coins untouched.
  EXPECT_TRUE(data().CheckGunLocked(1));
  Press("BuyWithCoins");
  Press("ConfirmBuy/Box/Yes");
  EXPECT_EQ(Shown("ConfirmBuy"), nullptr);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(data().CheckGunLocked(1));
  EXPECT_EQ(data().SelectedGun(), 1);
  EXPECT_EQ(Shown("GunButton1/Lock"), nullptr);
  EXPECT_NE(Shown("StoreNext"), nullptr);
  EXPECT_NE(Shown("StoreUpgrade"), nullptr);
  EXPECT_EQ(Shown("BuyWithCoins"), nullptr);
  // The purchase is in the save file: a new run reads it back.
  data().LoadSaveDataFile();
  EXPECT_FALSE(data().CheckGunLocked(1));
  EXPECT_EQ(data().SelectedGun(), 1);
}

TEST_F(StoreTest, ABalanceShortOfThePriceSaysHowManyMoreAndLeadsToTheFreeCoins) {
  const GunsData& gun = content.staticData.gunData[2];
  // One coin short is the smallest shortfall, which is why the notice below asks for 1 more.
  SetCoins(gun.cashPrise - 1);
  OpenStore();
  Press("GunButton2");
  Press("BuyWithCoins");
  EXPECT_EQ(Shown("ConfirmBuy"), nullptr);
  EXPECT_EQ(Text("NotEnoughCoins/Box/Heading"), "NOT ENOUGH COINS");
  EXPECT_EQ(Text("NotEnoughCoins/Box/Text"), gun.GunName + " costs " + std::to_string(gun.cashPrise) + ": you need 1 more coins.");
  Press("NotEnoughCoins/Box/Ok");
  EXPECT_EQ(Shown("NotEnoughCoins"), nullptr);
  EXPECT_EQ(Coins(), gun.cashPrise - 1);
  EXPECT_TRUE(data().CheckGunLocked(2));
  EXPECT_NE(Shown("BuyWithCoins"), nullptr);
  // Gun 2 is on show, but putting a gun on show does not select it while it is locked.
  EXPECT_EQ(data().SelectedGun(), 0);
  // FREE COINS opens the coins screen, whose BACK returns to the store.
  Press("BuyWithCoins");
  Press("NotEnoughCoins/Box/FreeCoins");
  EXPECT_NE(Shown("CoinsCounter"), nullptr);
  EXPECT_EQ(Shown("StoreScreen"), nullptr);
  Press("CoinsCounter/Back");
  EXPECT_NE(Shown("StoreScreen"), nullptr);
  EXPECT_EQ(Shown("NotEnoughCoins"), nullptr);
}

TEST_F(StoreTest, LeavingOnAGunNotOwnedKeepsTheLastOwnedGunSelected) {
  OpenStore();
  // The press swaps the model on the stand, yet the selection stays with gun 0, as the check after
  // leaving proves.
  Press("GunButton3");
  EXPECT_NE(Shown("StoreGun3"), nullptr);
  EXPECT_EQ(Shown("StoreGun0"), nullptr);
  Press("StoreBack");
  EXPECT_EQ(Shown("StoreScreen"), nullptr);
  EXPECT_EQ(data().SelectedGun(), 0);
  // Coming back shows the selected gun again.
  OpenStore();
  EXPECT_NE(Shown("StoreGun0"), nullptr);
  EXPECT_EQ(Shown("StoreGun3"), nullptr);
}

TEST_F(StoreTest, EveryBarRestartsFromZeroOnAQuickSwitch) {
  OpenStore();
  StepFrames(90);  // the first gun's bars are full
  const GunsData& strongest = content.staticData.gunData[4];
  // Statistics run up to 100 and a fill up to 1, so a damage of 40 would fill the bar to 0.4.
  ASSERT_NEAR(Fill("Damage"), content.staticData.gunData[0].damage / 100.f, 1e-4f);
  Press("GunButton4");
  // One frame has passed since the press. A bar that moved on from its old value instead of
  // restarting would still stand near the first gun's fill.
  for (const char* bar : {"Damage", "MaxZoom", "Stability", "Reload"})
    EXPECT_LT(Fill(bar), 0.1f) << bar;
  Press("GunButton1");  // before the bars of gun 4 have finished
  EXPECT_LT(Fill("Damage"), 0.1f);
  // After the interrupted fill of gun 4 the bars must settle on the values of gun 1, with nothing
  // of the earlier fill still driving them.
  StepFrames(90);
  const GunsData& shown = content.staticData.gunData[1];
  const std::pair<const char*, float> expected[] = {
      {"Damage", shown.damage}, {"MaxZoom", shown.maxZoom}, {"Stability", shown.stability}, {"Reload", shown.reload}};
  for (const auto& [bar, stat] : expected) EXPECT_NEAR(Fill(bar), stat / 100.f, 1e-4f) << bar;
  // Keeps the check above meaningful: with equal damage, a bar left on gun 4's value would pass as
  // well.
  EXPECT_NE(strongest.damage, shown.damage);
}

TEST_F(StoreTest, TheGunOnShowTurnsOnItsStand) {
  OpenStore();
  engine::Transform& model = runtime().FindObject("StoreGun0")->transform();
  const engine::Quat before = model.rotation();
  StepFrames(60);
  // 20 degrees over 60 frames is a third of a degree a frame, so the tolerance allows for one
  // frame more or less.
  EXPECT_NEAR(engine::AngleBetween(before, model.rotation()), 20.f, 0.5f);
}

}  // namespace
