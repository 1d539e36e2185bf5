/*
 * Builds the gun-upgrade screen as two separate trees: the UI under the canvas, and a stage of its
 * own with the gun models, a light and the orbit camera. GunsUpgrade, on the UI root, joins them
 * by holding the widgets, the models and the orbit script. Switching the UI root off does not
 * switch off the stage, which is why its camera needs a rest pose that shows nothing. The two
 * functions at the end find their objects by name, so those names must stay in step with the ones
 * given while building.
 */
#include "scenes/upgrade_screen.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "scenes/coin_dialogs.h"
#include "scenes/gun_model.h"
#include "scenes/mesh_piece.h"
#include "scenes/ui_factory.h"
#include "ui/guns_upgrade.h"
#include "weapons/mouse_orbit_script.h"

namespace scenes {

namespace {

// The stage sits behind the menu camera (at the origin, looking along +Z), out of its view.
constexpr engine::Vec3 kStage{0.f, 0.f, -40.f};
// The orbit camera's fixed view of the parts: from the front left, a little above.
constexpr engine::Vec3 kViewAngles{14.f, 24.f, 0.f};
constexpr engine::Color kBarBack{0.18f, 0.20f, 0.24f, 1.f};
constexpr engine::Color kHeading{0.95f, 0.65f, 0.15f, 1.f};

// Rows are 110 apart around the panel's middle: rows 0 to 3 give y = 165, 55, -55 and -165. In
// each the caption sits 20 above y and the bar 16 below it.
engine::Image* NewStatBar(engine::Runtime& rt, engine::SceneObject* panel, const std::string& caption, int row) {
  const float y = 165.f - 110.f * static_cast<float>(row);
  NewLabel(rt, caption + "Caption", panel, {{0.5f, 0.5f}, {0.f, y + 20.f}, {440.f, 40.f}}, caption, 30.f)->alignment =
      engine::TextAlignment::Left;
  NewImage(rt, caption + "Back", panel, {{0.5f, 0.5f}, {0.f, y - 16.f}, {440.f, 18.f}}, kBarBack);
  engine::Image* bar = NewImage(rt, caption + "Bar", panel, {{0.5f, 0.5f}, {0.f, y - 16.f}, {440.f, 18.f}}, kHeading);
  bar->type = engine::ImageType::Filled;
  return bar;
}

// Columns 0 to 3 land at x = -480, -160, 160 and 480; tabs 300 wide leave gaps of 20 and end at
// 630, inside the row's half width of 650. `handler` is the operation called on `screen`.
engine::Image* NewTab(engine::Runtime& rt, engine::SceneObject* row, GunsUpgrade& screen, const std::string& name,
                      const std::string& caption, const std::string& handler, int column) {
  const float x = -480.f + 320.f * static_cast<float>(column);
  engine::Button* tab = NewButton(rt, name, row, {{0.5f, 0.5f}, {x, 0.f}, {300.f, 100.f}}, caption, screen, handler);
  tab->object().GetComponentInChildren<engine::Label>(true)->color = kTextColor;
  auto* image = tab->GetComponent<engine::Image>();
  image->color = kTextColor;
  // Read from the screen, so normalSprite must be set before the first tab is built. No tab starts
  // out selected.
  image->sprite = screen.normalSprite;
  return image;
}

void BuildStage(engine::Runtime& rt, GunsUpgrade& screen, const GameContent& content) {
  engine::SceneObject* stage = rt.CreateObject("UpgradeStage");
  stage->transform().SetPosition(kStage);
  // Stands behind the guns, 8 units in front of the orbit camera's starting place. That camera
  // clears depth alone, so this box is what covers the menu's picture while the guns are viewed.
  AddPiece(rt, stage, "Backdrop", engine::PrimitiveMesh::Box, {0.f, 0.f, 6.f}, {80.f, 60.f, 0.2f},
           {0.10f, 0.12f, 0.16f, 1.f});
  engine::SceneObject* sun = rt.CreateObject("UpgradeLight", stage);
  sun->transform().SetEulerAngles({40.f, 30.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 1.2f;
  const auto& guns = content.staticData.gunData;
  // Models are added in the order of the gun data, so an index into `screen.guns` is also an index
  // into that data.
  for (int i = 0; i < static_cast<int>(guns.size()); ++i)
    screen.guns.push_back(&BuildGunModel(rt, stage, guns[i], i)->object());

  // At rest the camera looks away from the stage, so it shows nothing over the menu.
  engine::SceneObject* rest = rt.CreateObject("OrbitRest", stage);
  rest->transform().SetLocalPosition({0.f, 0.f, -2.f});
  rest->transform().SetEulerAngles({0.f, 180.f, 0.f});
  engine::SceneObject* cameraObject = rt.CreateObject("UpgradeCamera", stage);
  cameraObject->transform().SetLocalPosition({0.f, 0.f, -2.f});
  cameraObject->transform().SetEulerAngles(kViewAngles);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->depth = 1.f;
  // Leaves the colours drawn so far in place. With a colour clear the resting camera would blank
  // out the menu.
  camera->clear = engine::CameraClear::DepthOnly;
  // A near plane this close lets the camera come right up to small parts without cutting them off.
  camera->nearPlane = 0.02f;
  camera->farPlane = 50.f;
  auto* orbit = cameraObject->AddComponent<MouseOrbitScript>();
  orbit->position = rest;
  screen.mouseOrbit = orbit;
}

}  // namespace

engine::SceneObject* BuildUpgradeScreen(engine::Runtime& rt, engine::SceneObject* canvas, const GameContent& content) {
  // NewFullRect leaves the object active and without an image, unlike NewPanel, so the root is
  // switched off by hand at the end.
  engine::SceneObject* root = NewFullRect(rt, kUpgradeScreen, canvas);
  auto* screen = root->AddComponent<GunsUpgrade>();
  screen->selectedSprite = "UI/TabSelected";
  screen->normalSprite = "UI/TabNormal";

  NewLabel(rt, "Title", root, {{0.5f, 1.f}, {0.f, -70.f}, {900.f, 90.f}}, "UPGRADE", 72.f)->color = kHeading;
  screen->gunName = NewLabel(rt, "GunName", root, {{0.5f, 1.f}, {0.f, -150.f}, {900.f, 70.f}}, "", 52.f);

  engine::SceneObject* stats = &NewImage(rt, "Stats", root, {{0.f, 0.5f}, {290.f, 20.f}, {500.f, 520.f}}, kPanelColor)->object();
  screen->damage = NewStatBar(rt, stats, "DAMAGE", 0);
  screen->maxZoom = NewStatBar(rt, stats, "ZOOM", 1);
  screen->stability = NewStatBar(rt, stats, "STABILITY", 2);
  screen->reload = NewStatBar(rt, stats, "RELOAD", 3);

  engine::SceneObject* tabs = NewRect(rt, "Tabs", root, {{0.5f, 0.f}, {0.f, 190.f}, {1300.f, 110.f}});  // clear of the banner
  screen->scopeImage = NewTab(rt, tabs, *screen, "Scope", "SCOPE", "SetTargetScope", 0);
  screen->ammoImage = NewTab(rt, tabs, *screen, "Ammo", "AMMO", "ShowAmmo", 1);
  screen->muzzleImage = NewTab(rt, tabs, *screen, "Muzzle", "MUZZLE", "SetTargetMuzzle", 2);
  screen->magzineImage = NewTab(rt, tabs, *screen, "Magazine", "MAGAZINE", "SetTargetMagzine", 3);

  screen->levelText = NewLabel(rt, "Level", root, {{1.f, 0.5f}, {-250.f, 150.f}, {420.f, 60.f}}, "", 32.f);
  // Where the buy button stands: what shows once every step of a kind is bought.
  engine::Label* fully =
      NewLabel(rt, "FullyUpgraded", root, {{1.f, 0.5f}, {-250.f, 20.f}, {380.f, 150.f}}, "FULLY UPGRADED", 38.f);
  fully->color = kHeading;
  screen->fullyUpgraded = &fully->object();
  // The price label is the buy button's first label; its caption follows it.
  engine::Button* buy = NewButton(rt, "BuyWithCoins", root, {{1.f, 0.5f}, {-250.f, 20.f}, {380.f, 150.f}}, "", *screen,
                                  "BuyWithCoins");
  // The label starts as large as the button. Cut to 70 high and moved down 30, it spans -65 to 5
  // around the middle, which leaves 10 to 60 for the caption above it.
  auto& price = engine::RectTransform::Of(buy->object().GetComponentInChildren<engine::Label>(true)->object());
  price.sizeDelta = {380.f, 70.f};
  price.SetAnchoredPosition({0.f, -30.f});
  NewLabel(rt, "Caption", &buy->object(), {{0.5f, 0.5f}, {0.f, 35.f}, {380.f, 50.f}}, "UPGRADE", 34.f)->color =
      {0.1f, 0.1f, 0.1f, 1.f};
  screen->buyWithCoins = &buy->object();

  // The way back out sits under the dialogs, so an open dialog covers it.
  NewFullRect(rt, "Navigation", root);

  const CoinDialog confirm = NewConfirmDialog(rt, "ConfirmDialog", root, "UPGRADE?", *screen, "OnYesClick", "OnNoClick");
  screen->confirmDialouge = confirm.panel;
  screen->confirmText = confirm.text;
  const NotEnoughCoinsDialog shortOf = NewNotEnoughCoinsDialog(rt, "GetItNow", root);
  screen->getItNow = shortOf.panel;
  screen->getItNowText = shortOf.text;

  BuildStage(rt, *screen, content);
  root->SetActive(false);
  return root;
}

// `screen` must be the root returned by BuildUpgradeScreen, which holds "Navigation". Each call
// adds another button, so call it once per screen.
void AddUpgradeScreenBack(engine::Runtime& rt, engine::SceneObject* screen, std::function<void()> back) {
  engine::SceneObject* navigation = &screen->transform().Find("Navigation")->object();
  NewButton(rt, "Back", navigation, {{0.f, 1.f}, {150.f, -80.f}, {220.f, 100.f}}, "BACK", std::move(back));
}

void WireUpgradeScreenFreeCoins(engine::SceneObject* screen, std::function<void()> freeCoins) {
  // The first name on the path is the one given to NewNotEnoughCoinsDialog above; the rest are
  // names inside that dialog. Renaming any of them breaks this lookup.
  screen->transform().Find("GetItNow/Box/FreeCoins")->object().GetComponent<engine::Button>()->onClick.Wire(std::move(freeCoins));
}

}  // namespace scenes
