/*
 * Builds the store as one tree under an inactive full-screen panel: the UI and a stage with the
 * gun models, a camera and a light. Building lays things out and fills the fields of
 * StoreSelection, whose operations the gun and buy buttons call by name; the buttons that lead to
 * other screens go back to the caller unwired. The stand is made before the stage, whose camera
 * frames its rectangle, and the stage before the models parented to it. Models, gun buttons and
 * operation names all follow the order of the gun data, so one index ties them together.
 */
#include "scenes/store_screen.h"

#include "platform/engine/physics/physics_layers.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "scenes/coin_dialogs.h"
#include "scenes/gun_model_builder.h"
#include "scenes/ui_factory.h"
#include "ui/gun_selection_button_handler.h"
#include "ui/hide_while_shown.h"
#include "ui/rect_framing_camera.h"
#include "ui/shop_gun_entity.h"
#include "ui/store_selection.h"
#include "weapons/rotate_around_gun.h"

namespace scenes {

namespace {

constexpr engine::Color kStandColor{0.13f, 0.16f, 0.21f, 1.f};
constexpr engine::Color kBarBack{0.16f, 0.18f, 0.22f, 1.f};
// Also the colour of the coin balance in the header, so a change here recolours both.
constexpr engine::Color kBarFill{0.95f, 0.65f, 0.15f, 1.f};
constexpr engine::Color kMutedText{0.75f, 0.78f, 0.82f, 1.f};
// Half a gun model's length and height (gun_model_builder.h) and a little room: the turning gun stays within it.
constexpr engine::Vec2 kGunHalfExtent{0.85f, 0.3f};

// Adds a caption and a bar `y` units from the parent's top edge (negative is down). Offsets place
// centres: the caption spans 20 to 280 from the left and the bar 290 to 670, within the 700 wide
// stats panel. The back and the fill share one rectangle, and the back is made first so that the
// fill lies over it.
engine::Image* NewStatBar(engine::Runtime& rt, engine::SceneObject* parent, const std::string& name, const std::string& caption,
                          float y) {
  NewLabel(rt, name + "Caption", parent, {{0.f, 1.f}, {150.f, y}, {260.f, 60.f}}, caption, 36.f)->alignment =
      engine::TextAlignment::Left;
  NewImage(rt, name + "Back", parent, {{0.f, 1.f}, {480.f, y}, {380.f, 26.f}}, kBarBack);
  engine::Image* bar = NewImage(rt, name, parent, {{0.f, 1.f}, {480.f, y}, {380.f, 26.f}}, kBarFill);
  bar->type = engine::ImageType::Filled;
  bar->fillMethod = engine::FillMethod::Horizontal;
  bar->SetFillAmount(0.f);
  return bar;
}

// The camera and light of the 3D view, which shows the gun over `stand`; the models go under the returned stage.
engine::SceneObject* BuildStage(engine::Runtime& rt, engine::SceneObject* root, engine::SceneObject* stand) {
  engine::SceneObject* stage = rt.CreateObject("StoreStage", root);
  engine::SceneObject* cameraObject = rt.CreateObject("StoreCamera", stage);
  auto* framing = cameraObject->AddComponent<RectFramingCamera>();
  framing->rect = &engine::RectTransform::Of(*stand);
  framing->halfExtent = kGunHalfExtent;
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->drawOverUi = true;
  // Keeps the colours already drawn, so the stand panel stays visible around the gun; a full clear
  // would wipe the UI under this camera.
  camera->clear = engine::CameraClear::DepthOnly;
  camera->depth = -1.f;  // the menu camera stays the view camera
  camera->fieldOfView = 32.f;
  // Models must be built on this same layer, as the loop below does, or this camera leaves them
  // out.
  camera->layerMask = engine::LayerBit(kStoreModelLayer);
  engine::SceneObject* light = rt.CreateObject("StoreLight", stage);
  light->transform().SetEulerAngles({35.f, 30.f, 0.f});
  light->AddComponent<engine::Light>()->intensity = 1.2f;
  return stage;
}

}  // namespace

StoreScreen BuildStoreScreen(engine::Runtime& rt, engine::SceneObject* canvas, const GameContent& content) {
  StoreScreen screen;
  screen.root = NewPanel(rt, "StoreScreen", canvas);
  // Opaque, in place of the panel's default backdrop with its alpha of 0.85, so the menu below
  // does not show through.
  screen.root->GetComponent<engine::Image>()->color = {0.05f, 0.07f, 0.10f, 1.f};
  auto* store = screen.root->AddComponent<StoreSelection>();
  screen.store = store;
  // Both sprites are set before the gun buttons are made, since each button takes `normal` as its
  // first sprite.
  store->selected = "UI/GunButtonSelected";
  store->normal = "UI/GunButtonNormal";

  NewLabel(rt, "StoreTitle", screen.root, {{0.5f, 1.f}, {0.f, -80.f}, {800.f, 110.f}}, "STORE", 88.f);
  screen.back = NewOwnerWiredButton(rt, "StoreBack", screen.root, {{0.f, 1.f}, {170.f, -80.f}, {240.f, 96.f}}, "BACK");
  NewLabel(rt, "CoinsCaption", screen.root, {{1.f, 1.f}, {-330.f, -80.f}, {200.f, 80.f}}, "COINS", 40.f)->color = kMutedText;
  engine::Label* coins = NewLabel(rt, "StoreCoins", screen.root, {{1.f, 1.f}, {-150.f, -80.f}, {200.f, 80.f}}, "0", 52.f);
  coins->color = kBarFill;
  coins->alignment = engine::TextAlignment::Left;
  screen.coins = coins;

  // The stand: the 3D view shows the gun over this panel.
  engine::SceneObject* stand =
      &NewImage(rt, "Stand", screen.root, {{0.f, 0.5f}, {560.f, 60.f}, {1000.f, 600.f}}, kStandColor)->object();
  engine::Label* name = NewLabel(rt, "GunName", screen.root, {{0.f, 0.5f}, {560.f, 310.f}, {900.f, 90.f}}, "", 64.f);
  store->gunName = name;

  engine::SceneObject* stats = NewRect(rt, "Stats", screen.root, {{1.f, 0.5f}, {-420.f, 60.f}, {700.f, 600.f}});
  stats->AddComponent<engine::Image>()->color = kStandColor;
  NewLabel(rt, "StatsTitle", stats, {{0.5f, 1.f}, {0.f, -60.f}, {600.f, 70.f}}, "STATS", 48.f)->color = kMutedText;
  store->damage = NewStatBar(rt, stats, "Damage", "DAMAGE", -170.f);
  store->maxZoom = NewStatBar(rt, stats, "MaxZoom", "ZOOM", -280.f);
  store->stability = NewStatBar(rt, stats, "Stability", "STABILITY", -390.f);
  store->reload = NewStatBar(rt, stats, "Reload", "RELOAD", -500.f);

  engine::SceneObject* stage = BuildStage(rt, screen.root, stand);
  engine::Camera* camera = stage->GetComponentInChildren<engine::Camera>(true);
  const auto& guns = content.staticData.gunData;
  // The gun buttons in a row under the stand.
  const float buttonWidth = 180.f, gap = 20.f;
  // Centres the row on the stand's x of 560. With 5 guns the start is -(5 - 1) * 200 / 2 = -400,
  // so the button centres run from 160 to 960. The size becomes a float before 1 is taken off, so
  // an empty list cannot wrap around.
  const float rowStart = -(static_cast<float>(guns.size()) - 1.f) * (buttonWidth + gap) * 0.5f;
  for (size_t i = 0; i < guns.size(); ++i) {
    const std::string index = std::to_string(i);
    GunModel model = BuildGunModel(rt, "StoreGun" + index, stage, static_cast<int>(i), guns[i], kStoreModelLayer);
    model.root->AddComponent<RotateAroundGun>();
    auto* entity = model.root->AddComponent<ShopGunEntity>();
    entity->data = guns[i];
    // Each part fills two fields with the same object; a part that is replaced has to be set in
    // both to keep them in step.
    entity->muzzle = entity->muzzleObject = model.muzzle;
    entity->scope = entity->scopeObject = model.scope;
    entity->magzine = entity->magzineObject = model.magazine;
    entity->ammo = entity->Bullet = model.bullet;
    model.root->SetActive(false);
    // One model here and one image in `allButtons` per pass, so the same index finds a gun's model
    // and its button.
    store->guns.emplace_back(model.root);

    const float x = 560.f + rowStart + static_cast<float>(i) * (buttonWidth + gap);
    // The index is part of the operation name: the third gun's button calls
    // "OnGunSelectionButtonClick2". The name is a plain string, so a mismatch with StoreSelection
    // shows up at the click and not when compiling.
    engine::Button* button = NewButton(rt, "GunButton" + index, screen.root, {{0.f, 0.f}, {x, 150.f}, {buttonWidth, 110.f}},
                                       guns[i].GunName, *store, "OnGunSelectionButtonClick" + index);
    auto* image = button->GetComponent<engine::Image>();
    image->color = {1.f, 1.f, 1.f, 1.f};
    image->sprite = store->normal;
    // Looked up before the lock is added, while the button's own text is the one label under it.
    engine::Label* caption = button->object().GetComponentInChildren<engine::Label>(true);
    caption->color = kTextColor;
    caption->fontSize = 32.f;
    engine::SceneObject* lock = NewRect(rt, "Lock", &button->object(), {{1.f, 1.f}, {-45.f, -18.f}, {80.f, 30.f}});
    lock->AddComponent<engine::Image>()->color = {0.70f, 0.15f, 0.15f, 1.f};
    NewLabel(rt, "LockText", lock, {{0.5f, 0.5f}, {0.f, 0.f}, {80.f, 30.f}}, "LOCK", 22.f);
    button->object().AddComponent<GunSelectionButtonHandler>()->lockImage = lock;
    store->allButtons.emplace_back(image);
  }

  const engine::Vec2 actionSize{340.f, 110.f};
  // Covers the strip from 770 to 70 units left of the right edge, the same strip that UPGRADE and
  // PLAY fill side by side with a gap of 20. The button and that pair would overlap if shown
  // together.
  engine::Button* buy = NewButton(rt, "BuyWithCoins", screen.root, {{1.f, 0.f}, {-420.f, 150.f}, {700.f, 110.f}}, "0",
                                  *store, "AskToBuy");
  // The button's own text serves as the price. It is made before the "BUY - COINS" caption, so a
  // search for the first label finds the price.
  engine::Label* price = buy->object().GetComponentInChildren<engine::Label>(true);
  price->alignment = engine::TextAlignment::Right;
  price->transform().SetLocalScale(engine::Vec3(1.f));
  engine::RectTransform::Of(price->object()).sizeDelta = {620.f, 110.f};
  NewLabel(rt, "BuyCaption", &buy->object(), {{0.f, 0.5f}, {200.f, 0.f}, {340.f, 110.f}}, "BUY - COINS", 40.f)->color =
      {0.1f, 0.1f, 0.1f, 1.f};
  store->buyWithCoins = &buy->object();
  screen.upgrade = NewOwnerWiredButton(rt, "StoreUpgrade", screen.root, {{1.f, 0.f}, {-600.f, 150.f}, actionSize}, "UPGRADE");
  screen.next = NewOwnerWiredButton(rt, "StoreNext", screen.root, {{1.f, 0.f}, {-240.f, 150.f}, actionSize}, "PLAY");
  // BACK, UPGRADE and PLAY lead to other screens: the menu wires them.
  store->updateButton = &screen.upgrade->object();
  store->nextButton = &screen.next->object();

  // The dialogs cover the whole screen; the gun, drawn over the UI, is put away while one shows.
  const CoinDialog confirm =
      NewConfirmDialog(rt, "ConfirmBuy", screen.root, "BUY GUN?", *store, "PurchaseWithCoins", "CloseConfirmation");
  store->confirmation = confirm.panel;
  store->confirmationText = confirm.text;
  const NotEnoughCoinsDialog shortOf = NewNotEnoughCoinsDialog(rt, "NotEnoughCoins", screen.root);
  store->notEnoughCoins = shortOf.panel;
  store->notEnoughCoinsText = shortOf.text;
  screen.freeCoins = shortOf.freeCoins;
  // The camera's object is the target, not a model, so which gun is active does not change while a
  // dialog is up.
  for (engine::SceneObject* dialog : {confirm.panel, shortOf.panel})
    dialog->AddComponent<HideWhileShown>()->target = &camera->object();
  return screen;
}

}  // namespace scenes
