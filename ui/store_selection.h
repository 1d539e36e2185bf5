// StoreSelection: the store screen. Shows one gun at a time as a turning model
// with its stat bars (its statistics with the upgrades bought for it), lets the
// player switch guns with the gun buttons, buy the shown gun with coins, and go
// on with an owned gun. Showing an owned gun makes it the selected gun; showing
// one that is not owned hides the ways forward and leaves the selection as it
// was.
//
// The buy button asks first: with enough coins the confirmation names the gun
// and its price (YES buys, NO closes it); with too few the notice says how many
// more coins are needed.
//
// The buy button is wired to "AskToBuy", the confirmation's buttons to
// "PurchaseWithCoins" and "CloseConfirmation"; gun button i to the operation
// "OnGunSelectionButtonClick" + i, which OnCreate registers for every entry of
// allButtons.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui.h"

class ShopGunEntity;

class StoreSelection : public engine::Component {
 public:
  static constexpr float kBarSeconds = 1.f;

  engine::Ref<engine::Image> damage, maxZoom, stability, reload;
  engine::Ref<engine::Label> gunName;
  std::vector<engine::Ref<engine::SceneObject>> guns;
  int currentGunIndex = 0;
  engine::Ref<engine::SceneObject> updateButton;
  engine::Ref<engine::SceneObject> nextButton;
  engine::Ref<engine::SceneObject> buyWithCoins;
  std::vector<engine::Ref<engine::Image>> allButtons;
  std::string selected, normal;
  // The question before a gun is bought, and the notice of too few coins, each with its text.
  engine::Ref<engine::SceneObject> confirmation, notEnoughCoins;
  engine::Ref<engine::Label> confirmationText, notEnoughCoinsText;

  void OnGunSelectionButtonClick(int i);
  // Opens the confirmation, or the notice when the balance is below the price.
  void AskToBuy();
  // Buys the shown gun when the balance pays for it, and closes the confirmation.
  void PurchaseWithCoins();
  void CloseConfirmation();
  void UpdateGunDataToUI();
  void GunsDatUpdatedUpdateDataToTheUI();
  void ResetAllGuns();
  void ResetAllButtons();
  void ResetFillAmountValuesAndCanceTween(engine::Image* bar);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  ShopGunEntity* EntityOf(int gun) const;
  // The shown gun's price when it can be bought, else -1.
  int PriceOfShownGun() const;
  void ShowGunModel(int gun);
  void MarkButton(int gun);
};
