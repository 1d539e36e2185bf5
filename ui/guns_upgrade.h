// GunsUpgrade: the gun-upgrade screen. Shows the selected gun's model with its
// six stat bars and sells, for coins, the next level of one of four kinds
// (scope, ammunition, muzzle, magazine) at the price of the gun's price list
// for that kind; the orbit camera frames the part of the kind on show. Levels
// are kept per gun by DataManager; the balance is the "coins" preference. A
// buy takes the coins before it records the level, so a run ended in between
// never gives a level away.
#pragma once

#include <string>
#include <vector>

#include "core/static_data.h"
#include "platform/engine/objects/component.h"
#include "platform/engine/ui/ui.h"
#include "ui/shop_gun_entity.h"
#include "weapons/mouse_orbit_script.h"

class GunsUpgrade : public engine::Component {
 public:
  engine::Ref<engine::Image> damage, maxZoom, stability, magzieSize, reload, range;
  engine::Ref<engine::Label> gunName;
  std::vector<engine::Ref<engine::SceneObject>> guns;  // by gun index, each with a ShopGunEntity
  int currentGunIndex = 0;
  engine::Ref<engine::SceneObject> buyWithCoins;
  engine::Ref<MouseOrbitScript> mouseOrbit;
  std::string currentShowing;
  int gunIndex = 0;
  engine::Ref<engine::SceneObject> confirmDialouge;
  engine::Ref<engine::SceneObject> getItNow;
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
};
