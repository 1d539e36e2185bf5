/*
 * Drives gun browsing and buying around one piece of state, currentGunIndex. Activation and gun
 * clicks hide every model, show one and then call UpdateGunDataToUI, which redraws the bars, locks
 * and buttons for that index. Buying runs in two steps, AskToBuy and PurchaseWithCoins, and both
 * take the price from PriceOfShownGun. DataManager holds the locks and the selection, the
 * preferences hold the coins. While the screen is active, the unlock event also triggers a redraw.
 */
#include "ui/store_selection.h"

#include "core/data_manager.h"
#include "core/gun_upgrades.h"
#include "core/level_reward.h"
#include "core/saturating_int.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/objects/runtime.h"
#include "platform/tween/tween.h"
#include "services/vuskel_analytics_manager.h"
#include "ui/gun_selection_button_handler.h"
#include "ui/shop_gun_entity.h"
#include "weapons/rotate_around_gun.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void StoreSelection::OnCreate() {
  RegisterOperation("AskToBuy", &StoreSelection::AskToBuy);
  RegisterOperation("PurchaseWithCoins", &StoreSelection::PurchaseWithCoins);
  RegisterOperation("CloseConfirmation", &StoreSelection::CloseConfirmation);
  for (size_t i = 0; i < allButtons.size(); ++i) {
    const int gun = static_cast<int>(i);
    // The lambda captures gun by value, so each operation keeps its own index after the loop ends.
    RegisterOperation("OnGunSelectionButtonClick" + std::to_string(gun), [this, gun] { OnGunSelectionButtonClick(gun); });
  }
}

void StoreSelection::OnActivate() {
  DataManager* data = DataManager::Instance();
  const int selectedGun = data ? data->SelectedGun() : 0;
  // A selection the store cannot show (a save from a build with more guns) shows the first gun.
  currentGunIndex = selectedGun >= 0 && selectedGun < static_cast<int>(guns.size()) ? selectedGun : 0;
  ResetAllGuns();
  ShowGunModel(currentGunIndex);
  if (ShopGunEntity* entity = EntityOf(currentGunIndex); entity && entity->gun) entity->gun->canRotate = true;
  VuskelAnalyticsManager::reportGeneralEvent("Shop_LD");
  ResetAllButtons();
  MarkButton(currentGunIndex);
  UpdateGunDataToUI();
  // Subscribed last, once the index and widgets are set up; OnDeactivate removes the same
  // listener, so repeated openings do not stack up redraws.
  if (data) data->UnlockedGunEvent.AddListener(this, &StoreSelection::GunsDatUpdatedUpdateDataToTheUI);
}

void StoreSelection::OnDeactivate() {
  if (DataManager* data = DataManager::Instance())
    data->UnlockedGunEvent.RemoveListener(this, &StoreSelection::GunsDatUpdatedUpdateDataToTheUI);
}

void StoreSelection::OnGunSelectionButtonClick(int i) {
  if (i < 0 || i >= static_cast<int>(guns.size())) return;
  ResetAllGuns();
  ResetAllButtons();
  MarkButton(i);
  ShowGunModel(i);
  // Must precede UpdateGunDataToUI, which takes no argument and would otherwise redraw the
  // previous gun.
  currentGunIndex = i;
  UpdateGunDataToUI();
}

int StoreSelection::PriceOfShownGun() const {
  const DataManager* data = DataManager::Instance();
  const ShopGunEntity* entity = EntityOf(currentGunIndex);
  // Returns -1 for a gun that is already unlocked, as well as when the data or model is absent. A
  // price of 0 is still a valid price, so callers test for below 0.
  if (!data || !entity || !data->CheckGunLocked(currentGunIndex)) return -1;
  return entity->data.cashPrise;
}

void StoreSelection::AskToBuy() {
  const int price = PriceOfShownGun();
  if (price < 0) return;
  const int balance = CoinBalance(runtime().preferences());
  // EntityOf cannot be null here: a price of 0 or more means PriceOfShownGun found the entity.
  const std::string& name = EntityOf(currentGunIndex)->data.GunName;
  // A balance equal to the price is enough. With 300 coins and a price of 500, the notice asks for
  // 200 more.
  if (balance >= price) {
    if (confirmationText) confirmationText->text = "Buy " + name + " for " + std::to_string(price) + " coins?";
    Show(confirmation, true);
  } else {
    if (notEnoughCoinsText)
      notEnoughCoinsText->text = name + " costs " + std::to_string(price) + ": you need " +
                                 std::to_string(price - balance) + " more coins.";
    Show(notEnoughCoins, true);
  }
}

void StoreSelection::PurchaseWithCoins() {
  CloseConfirmation();
  // Price and balance are read afresh instead of being carried over from AskToBuy, since this
  // operation can be called on its own. A gun that is no longer locked gives -1 and costs nothing.
  const int price = PriceOfShownGun();
  if (price < 0) return;
  engine::Preferences& prefs = runtime().preferences();
  const int balance = CoinBalance(prefs);
  if (balance < price) return;
  // The coins are taken before the purchase is saved, in the same call: an end
  // of the run between the two writes can cost the price once, never give the
  // gun for free.
  prefs.SetInt(SniperConstants::coins, SaturatingSub(balance, price));
  DataManager::Instance()->UnlockGunWithIndex(currentGunIndex);
  UpdateGunDataToUI();
}

void StoreSelection::CloseConfirmation() { Show(confirmation, false); }

// Does more than draw: when the shown gun is owned, it also stores it as the selected gun. A gun
// without an entity returns early and leaves the widgets as they were.
void StoreSelection::UpdateGunDataToUI() {
  ShopGunEntity* entity = EntityOf(currentGunIndex);
  if (!entity) return;
  DataManager* data = DataManager::Instance();
  const GunsData gun = WithUpgrades(entity->data, data, currentGunIndex);
  const std::pair<const engine::Ref<engine::Image>*, float> bars[] = {
      {&damage, gun.damage}, {&maxZoom, gun.maxZoom}, {&stability, gun.stability}, {&reload, gun.reload}};
  for (const auto& [bar, stat] : bars) {
    engine::Image* image = bar->get();
    if (!image) continue;
    // Each bar restarts from empty on every redraw, then fills to its share of 100: a stat of 75
    // ends at 0.75.
    ResetFillAmountValuesAndCanceTween(image);
    engine::Tween::Fill(*image, stat / 100.f, kBarSeconds);
  }
  if (engine::Label* name = gunName.get()) name->text = gun.GunName;

  // Refreshes the lock on every button, not just the shown gun's, so an unlock made elsewhere
  // appears too. Without a DataManager all guns look locked.
  for (size_t i = 0; i < allButtons.size(); ++i) {
    engine::Image* button = allButtons[i].get();
    auto* handler = button ? button->GetComponent<GunSelectionButtonHandler>() : nullptr;
    if (handler) handler->SetLock(!data || data->CheckGunLocked(static_cast<int>(i)));
  }
  const bool owned = data && !data->CheckGunLocked(currentGunIndex);
  Show(nextButton, owned);
  Show(updateButton, owned);
  Show(buyWithCoins, !owned);
  if (!owned) {
    engine::SceneObject* buy = buyWithCoins.get();
    if (auto* price = buy ? buy->GetComponentInChildren<engine::Label>(true) : nullptr)
      price->text = std::to_string(gun.cashPrise);
  } else {
    // data is not null in this branch, because owned is true only when it exists.
    data->SetSelectedGun(currentGunIndex);
  }
}

void StoreSelection::GunsDatUpdatedUpdateDataToTheUI() { UpdateGunDataToUI(); }

void StoreSelection::ResetAllGuns() {
  for (const auto& model : guns) Show(model, false);
}

void StoreSelection::ResetAllButtons() {
  for (const auto& button : allButtons)
    if (engine::Image* image = button.get()) image->sprite = normal;
}

void StoreSelection::ResetFillAmountValuesAndCanceTween(engine::Image* bar) {
  if (!bar) return;
  // The running tween goes first; left alive, it would overwrite the 0 set below and compete with
  // the next fill.
  engine::Tween::KillTweensOf(bar);
  bar->SetFillAmount(0.f);
}

// Gives null for an index out of range, an empty model reference or a model without the component,
// so callers need only one check.
ShopGunEntity* StoreSelection::EntityOf(int gun) const {
  if (gun < 0 || gun >= static_cast<int>(guns.size())) return nullptr;
  engine::SceneObject* model = guns[gun].get();
  return model ? model->GetComponent<ShopGunEntity>() : nullptr;
}

void StoreSelection::ShowGunModel(int gun) {
  if (gun >= 0 && gun < static_cast<int>(guns.size())) Show(guns[gun], true);
}

void StoreSelection::MarkButton(int gun) {
  // Checked against allButtons, not guns, because the two lists are filled separately and may
  // differ in length.
  if (gun < 0 || gun >= static_cast<int>(allButtons.size())) return;
  if (engine::Image* image = allButtons[gun].get()) image->sprite = selected;
}
