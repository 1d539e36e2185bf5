// The autopilot in the main menu and on a level's result panels. Each frame it
// presses at most one button, chosen from what the menu shows: the welcome
// gift, then the store (the next gun it can afford, the best gun it owns, one
// affordable upgrade on the upgrade screen), then the level selection, whose
// play button starts the newest unlocked level the screen has selected. A
// visit of the menu (one load of its scene) shops once.
#include <charconv>
#include <iterator>
#include <string>

#include "app/autopilot.h"
#include "core/data_manager.h"
#include "core/level_reward.h"
#include "platform/ads.h"
#include "platform/input_feed.h"
#include "ui/game_play_ui_handler.h"
#include "ui/guns_upgrade.h"
#include "ui/main_menu.h"
#include "ui/mission_selection_ui_handler.h"
#include "ui/shop_gun_entity.h"
#include "ui/store_selection.h"

namespace app {

namespace {

bool Shown(const engine::SceneObject* object) { return object && object->activeInHierarchy(); }

// The shown object at `path` below `root`, else null.
engine::SceneObject* ShownBelow(const engine::SceneObject* root, const char* path) {
  if (!root) return nullptr;
  engine::Transform* found = root->transform().Find(path);
  return found && Shown(&found->object()) ? &found->object() : nullptr;
}

int GunPrice(const StoreSelection& store, int gun) {
  engine::SceneObject* model = store.guns[gun].get();
  auto* entity = model ? model->GetComponent<ShopGunEntity>() : nullptr;
  return entity ? entity->data.cashPrise : -1;
}

// The price the upgrade screen's buy button shows, or -1 when it shows none.
int ShownUpgradePrice(const GunsUpgrade& screen) {
  if (!Shown(screen.buyWithCoins.get())) return -1;
  auto* label = screen.buyWithCoins->GetComponentInChildren<engine::Label>(true);
  int price = -1;
  if (label) std::from_chars(label->text.data(), label->text.data() + label->text.size(), price);
  return price;
}

}  // namespace

bool Autopilot::CloseAdCard() {
  auto* ads = runtime_.findSystem<engine::LocalAdService>();
  if (!ads || !ads->card()) return false;
  if (style_ == AutopilotStyle::Human && !Reacted(ads)) return true;
  runtime_.system<engine::InputFeed>().Feed({engine::InputEvent::Kind::CloseAdCard, {}, 0.f, 0, {}});  // the card's close button
  return true;
}

bool Autopilot::DriveMenus() {
  MainMenu* menu = menu_.Get(runtime_);
  if (!menu) return false;
  if (visit_.sceneId != runtime_.scenes().activeSceneId()) visit_ = {runtime_.scenes().activeSceneId()};
  if (menu->loading() || Shown(menu->loadingScreen.get())) return true;
  DataManager* data = DataManager::Instance();
  if (!data) return true;
  const int coins = CoinBalance(runtime_.preferences());

  if (Shown(menu->welcome.get())) {
    if (engine::SceneObject* collect = ShownBelow(menu->welcome.get(), "Collect")) Click(*collect);
    else if (engine::SceneObject* close = ShownBelow(menu->welcome.get(), "Continue")) Click(*close);
    return true;
  }
  if (Shown(menu->mainMenu.get())) {
    if (engine::SceneObject* play = ShownBelow(menu->mainMenu.get(), "Play")) Click(*play);
    return true;
  }
  if (Shown(menu->storeSelection.get())) {
    if (auto* store = menu->storeSelection->GetComponentInChildren<StoreSelection>()) PressInStore(*store, coins);
    return true;
  }
  if (Shown(menu->gunUpgrade.get())) {
    if (auto* screen = menu->gunUpgrade->GetComponentInChildren<GunsUpgrade>()) PressInUpgradeScreen(*screen, coins);
    return true;
  }
  if (Shown(menu->levelSelection.get())) {
    // Back from the level selection leads to the store, where this visit shops first.
    if (!visit_.shopped) {
      if (engine::SceneObject* back = ShownBelow(menu->levelSelection.get(), "Back")) Click(*back);
      return true;
    }
    MissionSelectionUIHandler* missions = MissionSelectionUIHandler::Instance();
    if (missions && Shown(missions->playButton.get())) Click(*missions->playButton);
    return true;
  }
  return true;
}

void Autopilot::PressInStore(StoreSelection& store, int coins) {
  if (Shown(store.confirmation.get())) {
    if (engine::SceneObject* yes = ShownBelow(store.confirmation.get(), "Box/Yes")) Click(*yes);
    return;
  }
  if (Shown(store.notEnoughCoins.get())) {
    if (engine::SceneObject* ok = ShownBelow(store.notEnoughCoins.get(), "Box/Ok")) Click(*ok);
    return;
  }
  DataManager* data = DataManager::Instance();
  const int gunCount = static_cast<int>(store.guns.size());
  int nextLocked = 0;
  while (nextLocked < gunCount && !data->CheckGunLocked(nextLocked)) ++nextLocked;
  if (!visit_.gunPurchaseTried && nextLocked < gunCount && GunPrice(store, nextLocked) <= coins) {
    if (store.currentGunIndex != nextLocked) {
      Click(store.allButtons[nextLocked]->object());
      return;
    }
    if (Shown(store.buyWithCoins.get())) {
      if (Click(*store.buyWithCoins)) visit_.gunPurchaseTried = true;  // its confirmation comes next
      return;
    }
  }
  visit_.gunPurchaseTried = true;
  int bestOwned = gunCount - 1;
  while (bestOwned > 0 && data->CheckGunLocked(bestOwned)) --bestOwned;
  if (store.currentGunIndex != bestOwned) {
    Click(store.allButtons[bestOwned]->object());  // showing an owned gun selects it
  } else if (!visit_.upgradeTried && Shown(store.updateButton.get())) {
    Click(*store.updateButton);
  } else if (Shown(store.nextButton.get())) {
    if (Click(*store.nextButton)) visit_.shopped = true;
  }
}

void Autopilot::PressInUpgradeScreen(GunsUpgrade& screen, int coins) {
  if (Shown(screen.confirmDialouge.get())) {
    if (engine::SceneObject* yes = ShownBelow(screen.confirmDialouge.get(), "Box/Yes")) Click(*yes);
    return;
  }
  if (Shown(screen.getItNow.get())) {
    if (engine::SceneObject* ok = ShownBelow(screen.getItNow.get(), "Box/Ok")) Click(*ok);
    return;
  }
  // The tabs are looked at in turn; the first whose next level the coins pay for is bought.
  const engine::Ref<engine::Image>* tabs[] = {&screen.scopeImage, &screen.ammoImage, &screen.muzzleImage,
                                              &screen.magzineImage};
  if (!visit_.upgradeTried && visit_.upgradeTab < static_cast<int>(std::size(tabs))) {
    engine::Image* tab = tabs[visit_.upgradeTab]->get();
    if (tab && tab->sprite != screen.selectedSprite) {
      Click(tab->object());
      return;
    }
    const int price = ShownUpgradePrice(screen);
    if (tab && price >= 0 && price <= coins) {
      if (Click(*screen.buyWithCoins)) visit_.upgradeTried = true;  // its confirmation dialog comes next
    } else {
      ++visit_.upgradeTab;
    }
    return;
  }
  visit_.upgradeTried = true;
  if (engine::SceneObject* back = ShownBelow(&screen.object(), "Navigation/Back")) Click(*back);
}

bool Autopilot::LeaveResultPanel() {
  GamePlayUIHandler* ui = GamePlayUIHandler::Instance();
  if (!ui) return false;
  const bool won = Shown(ui->levelComplete.get());
  if (!won && !Shown(ui->levelFail.get())) return false;
  tally_.Observe(runtime_.scenes(), true);
  if (tally_.ended() >= levels_) return true;  // the run's last level: its panel stays
  // Left no sooner than the frame after it first showed, as a player reads it
  // first: the run then sees it shown once at the end of a frame.
  if (resultSeenInScene_ != runtime_.scenes().activeSceneId()) {
    resultSeenInScene_ = runtime_.scenes().activeSceneId();
    return true;
  }
  if (won) {
    if (Shown(ui->rateUS.get())) {
      if (engine::SceneObject* later = ShownBelow(ui->rateUS.get(), "Later")) Click(*later);
    } else if (engine::SceneObject* next = ShownBelow(ui->levelComplete.get(), "Next")) {
      Click(*next);
    }
  } else if (engine::SceneObject* noThanks = ShownBelow(ui->levelFail.get(), "Stuck/NoThanks")) {
    Click(*noThanks);
  } else if (engine::SceneObject* menu = ShownBelow(ui->levelFail.get(), "Failed/Menu")) {
    Click(*menu);
  }
  return true;
}

}  // namespace app
