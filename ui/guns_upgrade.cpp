/*
 * Drives the upgrade screen from one table row per kind, so the four tabs share the same code for
 * display, pricing and buying. Opening the screen picks the selected gun, shows its model and
 * starts on the scope; Show then records the kind's key in currentShowing, which the buying steps
 * read back. BuyWithCoins just asks or reports the missing coins, and OnYesClick does the actual
 * purchase. After a purchase the level is stored, the bars are refreshed and Show runs again to
 * offer the next step.
 */
#include "ui/guns_upgrade.h"

#include <iterator>

#include "core/data_manager.h"
#include "core/level_reward.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "services/vuskel_analytics_manager.h"

namespace {

// What the screen keeps for each kind of kUpgradeKinds, in the same order: its
// tab, its focus point and part on the model.
struct KindView {
  // Pointers to members rather than objects: the table is shared and constant, and is applied to
  // the screen or gun model at hand with ->*.
  engine::Ref<engine::Image> GunsUpgrade::*tab;
  engine::Ref<engine::SceneObject> ShopGunEntity::*focus;
  engine::Ref<engine::SceneObject> ShopGunEntity::*part;  // null: nothing restarted after a buy
};

// The values index both kViews and kUpgradeKinds, so the order here must follow both tables.
enum KindIndex { kScope, kAmmo, kMuzzle, kMagzine };

const KindView kViews[] = {
    {&GunsUpgrade::scopeImage, &ShopGunEntity::scope, &ShopGunEntity::scopeObject},
    {&GunsUpgrade::ammoImage, &ShopGunEntity::ammo, nullptr},
    {&GunsUpgrade::muzzleImage, &ShopGunEntity::muzzle, &ShopGunEntity::muzzleObject},
    {&GunsUpgrade::magzineImage, &ShopGunEntity::magzine, &ShopGunEntity::magzineObject},
};
// This catches a row missing from either table, but not rows in a different order; a swapped pair
// would compile and show one kind's tab with another kind's prices.
static_assert(std::size(kViews) == std::size(kUpgradeKinds));

// PriceList returns a reference, so its empty answer has to be an object that outlives the call.
const std::vector<UpgradeTemplate> kNoPrices;

void Fill(engine::Image* bar, float stat) {
  if (bar) bar->SetFillAmount(StatisticFill(stat));
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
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
  // Both indices take the same value here and must stay equal: gunIndex picks the model and its
  // price lists, currentGunIndex picks the stored levels. If they differed, one gun's level would
  // be priced from another gun's list.
  gunIndex = currentGunIndex = data ? data->SelectedGun() : 0;
  // All models go off first, because the one left on from an earlier visit may belong to a
  // different gun.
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
  // Releases the orbit camera from the model's focus point; the next Show sets a target again.
  if (mouseOrbit) mouseOrbit->target = {};
  if (ShopGunEntity* model = ShownGun(); model && model->Bullet) model->Bullet->SetActive(false);
}

void GunsUpgrade::SetTargetScope() { Show(kScope); }
void GunsUpgrade::ShowAmmo() { Show(kAmmo); }
void GunsUpgrade::SetTargetMuzzle() { Show(kMuzzle); }
void GunsUpgrade::SetTargetMagzine() { Show(kMagzine); }

// A stored level is the index of the last step bought: -1 means none yet, and anything lower means
// the gun is not owned. With a list of two prices, level -1 offers prices[0] and reads "LEVEL 1 OF
// 3"; level 0 offers prices[1] and reads "LEVEL 2 OF 3"; at level 1, level + 1 is 2, which is past
// the list, so the buy button goes and the fully-upgraded mark appears with "LEVEL 3 OF 3".
void GunsUpgrade::Show(int index) {
  const UpgradeKind& kind = kUpgradeKinds[index];
  const KindView& view = kViews[index];
  SetAllSpriteToNormal();
  SetImageToSelected((this->*view.tab).get());
  ShopGunEntity* model = ShownGun();
  if (mouseOrbit) {
    mouseOrbit->distance = kFocusDistance;
    mouseOrbit->target = model ? model->*view.focus : engine::Ref<engine::SceneObject>{};
  }
  const DataManager* data = DataManager::Instance();
  // Without a DataManager the level is -2, so the gun counts as not owned: no button, no mark and
  // an empty level text.
  const int level = data ? data->GetGunsUpdate(currentGunIndex, kind.key) : -2;
  const auto& prices = PriceList(kind.key);
  const int entries = static_cast<int>(prices.size());
  const bool owned = level >= -1;
  const bool offered = owned && level + 1 < entries;
  SetBuyButtons(offered);
  if (offered && buyWithCoins)
    if (auto* label = buyWithCoins->GetComponentInChildren<engine::Label>(true))
      label->text = std::to_string(prices[level + 1].price);
  SetShown(fullyUpgraded, owned && !offered);
  if (levelText)
    levelText->text = owned ? std::string(kind.name) + " LEVEL " + std::to_string(level + 2) + " OF " +
                                  std::to_string(entries + 1)
                            : "";
  currentShowing = kind.key;
}

// Besides looking up the price, this hides the buy button when an owned gun has no step left. For
// a gun that is not owned it returns -1 and leaves the button as it is.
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
  const UpgradeKind* kind = ShownKind();
  // No price means nothing is on sale, and no kind means currentShowing holds no known key; in
  // either case neither dialogue opens.
  if (price == -1 || !kind) return;
  const int balance = LogAttempt(price);
  if (balance >= price) {
    const DataManager* data = DataManager::Instance();
    // Level L bought reads as level L + 2, so the step on sale takes it to L + 3.
    const int next = (data ? data->GetGunsUpdate(currentGunIndex, kind->key) : -1) + 3;
    if (confirmText)
      confirmText->text = "Upgrade " + std::string(kind->name) + " to level " + std::to_string(next) + " for " +
                          std::to_string(price) + " coins?";
    SetShown(confirmDialouge, true);
  } else {
    if (getItNowText)
      getItNowText->text = "You need " + std::to_string(price - balance) + " more coins for this upgrade.";
    SetShown(getItNow, true);
  }
}

// Price and balance are looked up afresh instead of being carried over from the question, so the
// charge matches the state at the time of the click. If the balance no longer covers the price,
// the dialogue closes and nothing is charged.
void GunsUpgrade::OnYesClick() {
  const int price = GetPriceOfThis(currentShowing);
  if (price == -1) return;
  if (LogAttempt(price) >= price) {
    // A purchase is a credit of a negative amount.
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
  if (!data) return;
  // Raising the level by one makes it the index of the step just paid for: -1 becomes 0 after the
  // first purchase, and the next price lookup then reads prices[1].
  data->UpdateGunsDataModelUpdate(currentGunIndex, key, data->GetGunsUpdate(currentGunIndex, key) + 1);
  SetGunItemsAccordingToTheUpgrades();
  if (const UpgradeKind* kind = ShownKind()) {
    // The subtraction gives the row number because ShownKind points into kUpgradeKinds itself; it
    // would be undefined for a pointer to a copy of the entry.
    const int index = static_cast<int>(kind - kUpgradeKinds);
    ShopGunEntity* model = ShownGun();
    if (model && kViews[index].part)
      if (engine::SceneObject* part = (model->*kViews[index].part).get()) {
        // Off and on again, so that whatever the part does on becoming active runs once more.
        // Ammunition has no part in kViews and skips this.
        part->SetActive(false);
        part->SetActive(true);
      }
    // Show reads the new level, so the button moves on to the next price or gives way to the
    // fully-upgraded mark.
    Show(index);
  }
  SetGunItemsAccordingToTheUpgrades();
}

void GunsUpgrade::SetBuyButtons(bool value) {
  if (buyWithCoins) buyWithCoins->SetActive(value);
}

void GunsUpgrade::SetAllSpriteToNormal() {
  for (const KindView& view : kViews)
    if (engine::Image* tab = (this->*view.tab).get()) tab->sprite = normalSprite;
}

void GunsUpgrade::SetImageToSelected(engine::Image* image) {
  if (image) image->sprite = selectedSprite;
}

void GunsUpgrade::UpdateGunDataToUI() {
  const ShopGunEntity* model = ShownGun();
  if (!model) return;
  // The upgrades go into a separate GunsData; the model's own data stays at its base statistics,
  // so repeated refreshes do not add the same upgrade twice.
  const GunsData gun = WithUpgrades(model->data, DataManager::Instance(), currentGunIndex);
  Fill(damage.get(), gun.damage);
  Fill(maxZoom.get(), gun.maxZoom);
  Fill(stability.get(), gun.stability);
  Fill(reload.get(), gun.reload);
  if (gunName) gunName->text = gun.GunName;
}

void GunsUpgrade::ResetAllGuns() {
  for (const auto& model : guns)
    if (model) model->SetActive(false);
}

// Returns null for an index outside the list, an unset entry or an object without a ShopGunEntity,
// so callers must check the result.
ShopGunEntity* GunsUpgrade::ShownGun() const {
  if (gunIndex < 0 || gunIndex >= static_cast<int>(guns.size()) || !guns[gunIndex]) return nullptr;
  return guns[gunIndex]->GetComponent<ShopGunEntity>();
}

const std::vector<UpgradeTemplate>& GunsUpgrade::PriceList(const std::string& key) const {
  const ShopGunEntity* model = ShownGun();
  const UpgradeKind* kind = FindUpgradeKind(key);
  // Both branches are const vectors of the same type, so the expression yields a reference to an
  // existing list. A branch of another type would create a temporary and leave the caller with a
  // dangling reference.
  return model && kind ? model->data.upgradedata.*kind->steps : kNoPrices;
}

const UpgradeKind* GunsUpgrade::ShownKind() const { return FindUpgradeKind(currentShowing); }
