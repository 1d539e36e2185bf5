// GunsUpgrade: the gun-upgrade screen. Shows the selected gun's model with its
// stat bars (its statistics with the upgrades bought) and sells, for coins,
// the next step of one of four kinds (scope, ammunition, muzzle, magazine) at
// the price of the gun's price list for that kind; each step raises the kind's
// statistic (gun_upgrades.h). The orbit camera frames the part of the kind on
// show. Every step of a list is offered in turn; once all are bought the kind
// shows "FULLY UPGRADED". Levels are kept per gun by DataManager; the balance
// is the "coins" preference. A buy takes the coins before it records the
// level, so a run ended in between never gives a level away.
//
// Levels as the player reads them count from 1, the gun as it comes: the
// first step bought takes a kind to level 2.
#pragma once

#include <string>
#include <vector>

#include "core/gun_upgrades.h"
#include "core/static_data.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui.h"
#include "ui/shop_gun_entity.h"
#include "weapons/mouse_orbit_script.h"

class GunsUpgrade : public engine::Component {
 public:
  engine::Ref<engine::Image> damage, maxZoom, stability, reload;
  engine::Ref<engine::Label> gunName;
  std::vector<engine::Ref<engine::SceneObject>> guns;  // by gun index, each with a ShopGunEntity
  int currentGunIndex = 0;
  engine::Ref<engine::SceneObject> buyWithCoins;
  engine::Ref<MouseOrbitScript> mouseOrbit;
  std::string currentShowing;
  int gunIndex = 0;
  engine::Ref<engine::SceneObject> confirmDialouge;
  engine::Ref<engine::SceneObject> getItNow;
  // The question's text (the part, the level it buys, the price) and the notice's (the coins missing).
  engine::Ref<engine::Label> confirmText, getItNowText;
  // Shown where the buy button stands once every step of the kind on show is bought.
  engine::Ref<engine::SceneObject> fullyUpgraded;
  // The kind on show and its level: "SCOPE LEVEL 1 OF 3".
  engine::Ref<engine::Label> levelText;
  std::string selectedSprite, normalSprite;
  engine::Ref<engine::Image> scopeImage, magzineImage, ammoImage, muzzleImage;

  // The distance the orbit camera keeps from the part on show.
  static constexpr float kFocusDistance = 0.25f;

  void SetTargetScope();
  void ShowAmmo();
  void SetTargetMuzzle();
  void SetTargetMagzine();
  void BuyWithCoins();
  void OnYesClick();
  void OnNoClick();

  // The price of the next level of `key` for currentGunIndex, or -1.
  int GetPriceOfThis(const std::string& key);
  void UpdateGunDataToUI();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  // Shows the kind at `kind` in the table of kinds (guns_upgrade.cpp).
  void Show(int kind);
  void ApplyChangesAfterPurchasing(const std::string& key);
  void SetBuyButtons(bool value);
  void SetAllSpriteToNormal();
  void SetImageToSelected(engine::Image* image);
  void SetGunItemsAccordingToTheUpgrades() { UpdateGunDataToUI(); }
  void ResetAllGuns();
  ShopGunEntity* ShownGun() const;
  // The price list of `key` for currentGunIndex; empty when the key or the gun has none.
  const std::vector<UpgradeTemplate>& PriceList(const std::string& key) const;
  // Writes the two lines a buy attempt logs and returns the balance.
  int LogAttempt(int price) const;
  // The kind whose level key is currentShowing, else null.
  const UpgradeKind* ShownKind() const;
};
