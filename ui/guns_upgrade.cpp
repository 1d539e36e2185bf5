/*
 * Drives the upgrade screen from one table, kKinds, which ties each kind to its level key, tab,
 * camera focus, model part and prices. OnActivate picks the gun and opens the scope tab; Show
 * redraws for one kind and leaves its key in currentShowing, which the purchase steps read.
 * BuyWithCoins only opens a dialog. OnYesClick looks up price and balance again, takes the coins
 * and has ApplyChangesAfterPurchasing raise the level and redraw the tab.
 */
#include "ui/guns_upgrade.h"

#include "core/data_manager.h"
#include "core/level_reward.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "services/vuskel_analytics_manager.h"

namespace {

// One upgrade kind: its level key, its tab, its focus point and part on the
// model, and its price list.
struct Kind {
  const char* key;
  engine::Ref<engine::Image> GunsUpgrade::*tab;
  engine::Ref<engine::SceneObject> ShopGunEntity::*focus;
  engine::Ref<engine::SceneObject> ShopGunEntity::*part;  // null: nothing restarted after a buy
  std::vector<UpgradeTemplate> GunsUpgradesData::*prices;
};

// These values index kKinds, so their order must match the table's rows.
enum KindIndex { kScope, kAmmo, kMuzzle, kMagzine };

const Kind kKinds[] = {
    {SniperConstants::scope, &GunsUpgrade::scopeImage, &ShopGunEntity::scope, &ShopGunEntity::scopeObject,
     &GunsUpgradesData::scope},
    {SniperConstants::ammoUpdate, &GunsUpgrade::ammoImage, &ShopGunEntity::ammo, nullptr, &GunsUpgradesData::ammo},
    {SniperConstants::muzzleUpdate, &GunsUpgrade::muzzleImage, &ShopGunEntity::muzzle, &ShopGunEntity::muzzleObject,
     &GunsUpgradesData::muzzle},
    {SniperConstants::magzineUpdate, &GunsUpgrade::magzineImage, &ShopGunEntity::magzine,
     &ShopGunEntity::magzineObject, &GunsUpgradesData::magzine},
};

// PriceList returns a reference, so its empty result has to be an object that outlives the call.
const std::vector<UpgradeTemplate> kNoPrices;

void Fill(engine::Image* bar, float stat) {
  if (bar) bar->SetFillAmount(StatisticFill(stat));
}

}  // namespace

void GunsUpgrade::OnCreate() {
  RegisterOperation("SetTargetScope", &GunsUpgrade::SetTargetScope);
  RegisterOperation("ShowAmmo", &GunsUpgrade::ShowAmmo);
  RegisterOperation("SetTargetMuzzle", &GunsUpgrade::SetTargetMuzzle);
  RegisterOperation("SetTargetMagzine", &GunsUpgrade::SetTargetMagzine);
  RegisterOperation("BuyWithCoins", &GunsUpgrade::BuyWithCoins);
  RegisterOperation("OnYesClick", &GunsUpgrade::OnYesClick);
  RegisterOperation("OnNoClick", &GunsUpgrade::OnNoClick);
}

void GunsUpgrade::OnActivate() {
  const DataManager* data = DataManager::Instance();
  // Without a DataManager the screen falls back to gun 0. Levels are looked up by currentGunIndex
  // but models and prices by gunIndex, so the two must stay equal.
  gunIndex = currentGunIndex = data ? data->SelectedGun() : 0;
  ResetAllGuns();
  if (ShopGunEntity* model = ShownGun()) {
    model->object().SetActive(true);
    model->ResetAndStop();
  } else {
    engine::Log::Error("GunsUpgrade: no model for gun " + std::to_string(gunIndex));
  }
  UpdateGunDataToUI();
  VuskelAnalyticsManager::reportGeneralEvent("Gun_Upgrade_Entered");
  SetTargetScope();
}

void GunsUpgrade::OnDeactivate() {
  if (mouseOrbit) mouseOrbit->target = {};
  if (ShopGunEntity* model = ShownGun(); model && model->Bullet) model->Bullet->SetActive(false);
}

void GunsUpgrade::SetTargetScope() { Show(kScope); }
void GunsUpgrade::ShowAmmo() { Show(kAmmo); }
void GunsUpgrade::SetTargetMuzzle() { Show(kMuzzle); }
void GunsUpgrade::SetTargetMagzine() { Show(kMagzine); }

void GunsUpgrade::Show(int index) {
  const Kind& kind = kKinds[index];
  SetAllSpriteToNormal();
  // The table holds member pointers: the tab is taken from this screen, the focus point below from
  // the gun's model.
  SetImageToSelected((this->*kind.tab).get());
  ShopGunEntity* model = ShownGun();
  if (mouseOrbit) {
    mouseOrbit->distance = kFocusDistance;
    mouseOrbit->target = model ? model->*kind.focus : engine::Ref<engine::SceneObject>{};
  }
  const DataManager* data = DataManager::Instance();
  // Level -1 is the lowest that can buy, and level + 1 is the index of the next price. With 4
  // entries, levels -1, 0 and 1 are offered entries 0, 1 and 2; level 2 is offered nothing, as 3 <
  // 3 fails. The -2 used without a DataManager falls below the range and hides the button.
  const int level = data ? data->GetGunsUpdate(currentGunIndex, kind.key) : -2;
  const auto& prices = PriceList(kind.key);
  const int entries = static_cast<int>(prices.size());
  // The last entry of a list is never offered.
  const bool offered = level >= -1 && entries >= 2 && level + 1 < entries - 1;
  SetBuyButtons(offered);
  if (offered && buyWithCoins)
    if (auto* label = buyWithCoins->GetComponentInChildren<engine::Label>(true))
      label->text = std::to_string(prices[level + 1].price);
  currentShowing = kind.key;
}

// Reads entry level + 1 of the list, so level -1 gets entry 0. Past the end of the list it also
// hides the buy button: asking for a price can change the screen.
int GunsUpgrade::GetPriceOfThis(const std::string& key) {
  const DataManager* data = DataManager::Instance();
  const int level = data ? data->GetGunsUpdate(currentGunIndex, key) : -2;
  if (level < -1) return -1;
  const auto& prices = PriceList(key);
  if (!prices.empty() && level + 1 < static_cast<int>(prices.size())) return prices[level + 1].price;
  SetBuyButtons(false);
  return -1;
}

int GunsUpgrade::LogAttempt(int price) const {
  const int balance = CoinBalance(runtime().preferences());
  engine::Log::Info("Here int the buyCoins : " + std::to_string(price));
  engine::Log::Info("Total Coins" + std::to_string(balance));
  return balance;
}

// A balance equal to the price buys, as it does in the store.
void GunsUpgrade::BuyWithCoins() {
  const int price = GetPriceOfThis(currentShowing);
  if (price == -1) return;
  const int balance = LogAttempt(price);
  // At a price of 100, a balance of 100 opens confirmDialouge and 99 opens getItNow.
  engine::SceneObject* next = (balance >= price ? confirmDialouge : getItNow).get();
  if (next) next->SetActive(true);
}

void GunsUpgrade::OnYesClick() {
  const int price = GetPriceOfThis(currentShowing);
  if (price == -1) return;
  // The balance is read anew, not carried over from BuyWithCoins; if it is now too low, nothing is
  // charged and the dialog just closes.
  if (LogAttempt(price) >= price) {
    CreditCoins(runtime().preferences(), -price);
    ApplyChangesAfterPurchasing(currentShowing);
    engine::Log::Info("Done Buying");
  }
  if (confirmDialouge) confirmDialouge->SetActive(false);
}

void GunsUpgrade::OnNoClick() {
  if (confirmDialouge) confirmDialouge->SetActive(false);
}

void GunsUpgrade::ApplyChangesAfterPurchasing(const std::string& key) {
  engine::Log::Info("Here in the update :" + key);
  DataManager* data = DataManager::Instance();
  // OnYesClick does not charge and then stop here: without a DataManager its price is already -1.
  if (!data) return;
  // A first buy moves the level from -1 to 0.
  data->UpdateGunsDataModelUpdate(currentGunIndex, key, data->GetGunsUpdate(currentGunIndex, key) + 1);
  SetGunItemsAccordingToTheUpgrades();
  for (int i = 0; i < static_cast<int>(std::size(kKinds)); ++i) {
    if (currentShowing != kKinds[i].key) continue;
    ShopGunEntity* model = ShownGun();
    if (model && kKinds[i].part)
      if (engine::SceneObject* part = (model->*kKinds[i].part).get()) {
        // Off and on again restarts the part on the model; ammunition has no part in the table and
        // skips this.
        part->SetActive(false);
        part->SetActive(true);
      }
    // Must follow the level update, so that the button takes the next price, or goes when no
    // further level is offered.
    Show(i);
    break;
  }
  SetGunItemsAccordingToTheUpgrades();
}

void GunsUpgrade::SetBuyButtons(bool value) {
  if (buyWithCoins) buyWithCoins->SetActive(value);
}

void GunsUpgrade::SetAllSpriteToNormal() {
  for (const Kind& kind : kKinds)
    if (engine::Image* tab = (this->*kind.tab).get()) tab->sprite = normalSprite;
}

void GunsUpgrade::SetImageToSelected(engine::Image* image) {
  if (image) image->sprite = selectedSprite;
}

void GunsUpgrade::UpdateGunDataToUI() {
  const ShopGunEntity* model = ShownGun();
  // With no model, the bars and the name keep what they last showed.
  if (!model) return;
  const GunsData& gun = model->data;
  Fill(damage.get(), gun.damage);
  Fill(maxZoom.get(), gun.maxZoom);
  Fill(stability.get(), gun.stability);
  Fill(magzieSize.get(), gun.magzineSize);
  Fill(reload.get(), gun.reload);
  Fill(range.get(), gun.range);
  if (gunName) gunName->text = gun.GunName;
}

void GunsUpgrade::ResetAllGuns() {
  for (const auto& model : guns)
    if (model) model->SetActive(false);
}

// Null for an index outside guns or an unset entry; each caller checks before using the model.
ShopGunEntity* GunsUpgrade::ShownGun() const {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(guns.size()) || !guns[gunIndex]) return nullptr;
  return guns[gunIndex]->GetComponent<ShopGunEntity>();
}

// The result refers into the model's own data, so it must not be kept beyond the model.
const std::vector<UpgradeTemplate>& GunsUpgrade::PriceList(const std::string& key) const {
  const ShopGunEntity* model = ShownGun();
  if (!model) return kNoPrices;
  for (const Kind& kind : kKinds)
    if (key == kind.key) return model->data.upgradedata.*kind.prices;
  return kNoPrices;
}
