/*
 * Builds a small self-contained range for trying out the hero rig. The yard, sign and beacon come
 * first, then the HUD, whose button needs the beacon, and then the rig, whose components take the
 * slider and the two crosshairs from the HUD. Look and zoom settings sit on the rig, while the
 * rifle hangs from the main camera and so follows the view. The rifle is drawn by a camera of its
 * own, and the main camera leaves out the gun's layer.
 */
#include "scenes/hero_scene.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "core/data_manager.h"

#include "platform/engine/physics/collider.h"
#include "platform/engine/physics/physics_layers.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_settings.h"
#include "scenes/game_scenes.h"
#include "scenes/gun_model_builder.h"
#include "scenes/player_rig.h"
#include "scenes/ui_factory.h"
#include "weapons/fps_engine_character_controller.h"
#include "weapons/fps_engine_events.h"
#include "weapons/fps_engine_gun.h"
#include "weapons/fps_engine_input_manager.h"
#include "weapons/fps_engine_shooter_controller.h"
#include "weapons/fps_ui_handler.h"
#include "world/circle_fade_on_start.h"
#include "world/fliker_effect.h"
#include "world/glith_effect.h"

namespace scenes {

namespace {

// Scales the object itself, so a block's children inherit its size: their positions and scales are
// fractions of the block, not metres.
engine::SceneObject* Block(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent,
                           const engine::Vec3& position, const engine::Vec3& size, const engine::Color& color,
                           engine::PrimitiveMesh mesh = engine::PrimitiveMesh::Box) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(size);
  o->AddComponent<engine::MeshRenderer>(mesh, engine::Material::Create("Lit", color));
  return o;
}

void BuildYard(engine::Runtime& rt) {
  auto sky = engine::Material::Create("SkyGradient");
  sky->SetColor("_SkyColor", {0.25f, 0.45f, 0.8f, 1.f});
  sky->SetColor("_HorizonColor", {0.85f, 0.82f, 0.75f, 1.f});
  sky->SetColor("_GroundColor", {0.35f, 0.32f, 0.28f, 1.f});
  engine::RenderSettings::Of(rt).skyMaterial = sky;
  engine::SceneObject* sun = rt.CreateObject("Sun");
  sun->transform().SetEulerAngles({50.f, -30.f, 0.f});
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
  Block(rt, "Ground", nullptr, {0.f, 0.f, 30.f}, {120.f, 1.f, 120.f}, {0.42f, 0.5f, 0.33f, 1.f},
        engine::PrimitiveMesh::Plane);
  const struct {
    const char* tag;
    engine::Vec3 at;
    engine::Color color;
  } targets[] = {
      {"Enemy", {-5.f, 1.f, 25.f}, {0.7f, 0.15f, 0.12f, 1.f}},
      {"Enemy", {4.f, 1.f, 32.f}, {0.7f, 0.15f, 0.12f, 1.f}},
      {"Civilians", {0.f, 1.f, 28.f}, {0.2f, 0.35f, 0.75f, 1.f}},
  };
  for (const auto& t : targets) {
    // The tag doubles as the object's name, so both enemies are called the same and only the tag
    // tells enemies from civilians.
    engine::SceneObject* target =
        Block(rt, t.tag, nullptr, t.at, {0.8f, 2.f, 0.8f}, t.color, engine::PrimitiveMesh::Capsule);
    target->SetTag(t.tag);
    target->AddComponent<engine::BoxCollider>();
  }
}

// A sign whose red and black faces flash now and then.
void BuildGlitchSign(engine::Runtime& rt) {
  engine::SceneObject* sign = Block(rt, "GlitchSign", nullptr, {-3.f, 3.2f, 18.f}, {3.f, 1.6f, 0.2f},
                                    {0.2f, 0.2f, 0.22f, 1.f});
  auto* glitch = sign->AddComponent<GlithEffect>();
  // These numbers are in the sign's scaled frame: z = -0.6 of a 0.2 m depth is 0.12 m in front of
  // the centre, and the face is 0.04 m thick, so its back just meets the sign's front at 0.10 m.
  // Both faces share this place and start hidden, leaving the effect to show them.
  engine::SceneObject* red = Block(rt, "Red", sign, {0.f, 0.f, -0.6f}, {0.9f, 0.8f, 0.2f}, {0.95f, 0.05f, 0.05f, 1.f});
  engine::SceneObject* black = Block(rt, "Black", sign, {0.f, 0.f, -0.6f}, {0.9f, 0.8f, 0.2f}, {0.f, 0.f, 0.f, 1.f});
  red->SetActive(false);
  black->SetActive(false);
  glitch->red = red;
  glitch->black = black;
}

// A yellow beacon on a pole; it flickers away once started.
FlikerEffect* BuildBeacon(engine::Runtime& rt) {
  engine::SceneObject* beacon = rt.CreateObject("Beacon");
  beacon->transform().SetPosition({3.5f, 0.f, 18.f});
  // The beacon's root is left unscaled, so these sizes are in metres: the pole runs from the
  // ground to 2 m, and the lamp, from 1.95 m to 2.65 m, overlaps its top. The flicker component
  // goes on the root, above both.
  Block(rt, "Pole", beacon, {0.f, 1.f, 0.f}, {0.15f, 2.f, 0.15f}, {0.3f, 0.3f, 0.3f, 1.f});
  Block(rt, "Lamp", beacon, {0.f, 2.3f, 0.f}, {0.7f, 0.7f, 0.7f}, {1.f, 0.85f, 0.1f, 1.f});
  return beacon->AddComponent<FlikerEffect>();
}

struct HeroHud {
  engine::Slider* aimSlider = nullptr;
  engine::SceneObject* normalCrossHair = nullptr;
  engine::SceneObject* zoomedCrossHair = nullptr;
};

// Creates the controls and the two crosshairs and returns only those the rig must be wired to. The
// menu button's callback holds the runtime by reference, so the runtime has to outlive this
// canvas.
HeroHud BuildHud(engine::Runtime& rt, FlikerEffect& beacon) {
  HeroHud hud;
  engine::SceneObject* canvas = NewCanvas(rt, "HeroCanvas");
  canvas->AddComponent<FPSUIHandler>();
  const engine::Color white{1.f, 1.f, 1.f, 0.9f};
  const engine::Color dark{0.f, 0.f, 0.f, 0.92f};

  hud.normalCrossHair = NewRect(rt, "NormalCrossHair", canvas, {{0.5f, 0.5f}, {0.f, 0.f}, {60.f, 60.f}});
  NewImage(rt, "Across", hud.normalCrossHair, {{0.5f, 0.5f}, {0.f, 0.f}, {60.f, 4.f}}, white);
  NewImage(rt, "Down", hud.normalCrossHair, {{0.5f, 0.5f}, {0.f, 0.f}, {4.f, 60.f}}, white);

  // The scope: dark bands around a square window with a thin cross.
  hud.zoomedCrossHair = NewFullRect(rt, "ZoomedCrossHair", canvas);
  // On a 1920 by 1080 canvas the side bands take 420 each and leave 1080 across, and the top and
  // bottom bands take 120 each and leave 840 down. The cross lines below use these same lengths,
  // so the bands and lines have to be changed together.
  NewImage(rt, "Left", hud.zoomedCrossHair, {{0.f, 0.5f}, {210.f, 0.f}, {420.f, 1080.f}}, dark);
  NewImage(rt, "Right", hud.zoomedCrossHair, {{1.f, 0.5f}, {-210.f, 0.f}, {420.f, 1080.f}}, dark);
  NewImage(rt, "Top", hud.zoomedCrossHair, {{0.5f, 1.f}, {0.f, -60.f}, {1080.f, 120.f}}, dark);
  NewImage(rt, "Bottom", hud.zoomedCrossHair, {{0.5f, 0.f}, {0.f, 60.f}, {1080.f, 120.f}}, dark);
  NewImage(rt, "Across", hud.zoomedCrossHair, {{0.5f, 0.5f}, {0.f, 0.f}, {1080.f, 3.f}}, dark);
  NewImage(rt, "Down", hud.zoomedCrossHair, {{0.5f, 0.5f}, {0.f, 0.f}, {3.f, 840.f}}, dark);
  // The plain crosshair is left on and the scope off, which is the unzoomed state the slider also
  // starts from at the low end of its range.
  hud.zoomedCrossHair->SetActive(false);

  engine::SceneObject* sliderObject = NewRect(rt, "AimSlider", canvas, {{1.f, 0.5f}, {-120.f, 0.f}, {90.f, 640.f}});
  sliderObject->AddComponent<engine::Image>()->color = {0.f, 0.f, 0.f, 0.45f};
  hud.aimSlider = sliderObject->AddComponent<engine::Slider>();
  hud.aimSlider->direction = engine::SliderDirection::BottomToTop;
  hud.aimSlider->SetRange(0.f, 10.f);
  hud.aimSlider->wheelTarget = true;
  NewLabel(rt, "ZoomText", canvas, {{1.f, 0.5f}, {-120.f, 420.f}, {200.f, 70.f}}, "ZOOM", 40.f);

  NewLabel(rt, "Hint", canvas, {{0.5f, 1.f}, {0.f, -60.f}, {1400.f, 70.f}}, "DRAG TO LOOK   SLIDER TO ZOOM", 44.f);
  NewButton(rt, "FlickerButton", canvas, {{0.f, 0.f}, {200.f, 100.f}, {320.f, 110.f}}, "FLICKER", beacon,
            "StartFlicker");
  // Named as a back button, so Escape presses it too.
  NewButton(rt, "Back", canvas, {{0.f, 1.f}, {200.f, -100.f}, {320.f, 110.f}}, "MENU",
            [&rt] { rt.scenes().LoadScene(kMainMenuScene); });
  return hud;
}

// The selected gun's model, held to the right of the view, its origin under the scope.
FPSEngineGun* BuildRifle(engine::Runtime& rt, engine::SceneObject* mainCamera, engine::SceneObject* rig,
                         FPSEngineCharacterController* character, const std::vector<GunsData>& guns) {
  engine::SceneObject* rifle = rt.CreateObject("HeroRifle", mainCamera);
  const engine::Vec3 hold{0.14f, -0.19f, 0.75f};
  rifle->transform().SetLocalPosition(hold);
  assert(!guns.empty() && "the hero scene holds one of the game's guns: pass the content's gun records");
  const DataManager* data = DataManager::Instance();
  // Without a data manager the choice is gun 0, and a selection outside the list is pulled to its
  // nearest end: 7 with five guns becomes 4. The list must not be empty, since the upper bound
  // would then be -1 and there would be no record to read.
  const int index = std::clamp(data ? data->SelectedGun() : 0, 0, static_cast<int>(guns.size()) - 1);
  const GunModel model = BuildGunModel(rt, "Model", rifle, index, guns[static_cast<size_t>(index)], kGunLayer);
  model.root->transform().SetLocalScale(engine::Vec3(kHeldModelScale));
  model.root->transform().SetLocalEulerAngles({0.f, -90.f, 0.f});  // the model's +X along the view
  // The scope's position is in the model's own frame, so it is scaled to the held size first.
  // After the turn its x runs along the view, and moving the model back by that amount puts the
  // scope directly above the rifle's origin. For a gun with a range of 50 the scope is at x =
  // -0.25, so the model moves forward by 0.25 times the held scale.
  const engine::Vec3 scope = model.scope->transform().localPosition() * kHeldModelScale;
  model.root->transform().SetLocalPosition({0.f, 0.f, -scope.x});
  engine::SceneObject* normalPose = rt.CreateObject("NormalCameraPosition", rifle);
  // The rifle is offset from the camera by the hold, so the opposite offset is the main camera's
  // own place, which gives the unzoomed view.
  normalPose->transform().SetLocalPosition(-hold);
  engine::SceneObject* zoomPose = rt.CreateObject("ZoomCameraPosition", rifle);
  // Its height comes from the scaled scope, so the zoomed view lines up with the scope of
  // whichever gun was built, big or small.
  zoomPose->transform().SetLocalPosition({0.f, scope.y, -0.25f});  // behind the scope

  engine::Camera* gunView = NewGunViewCamera(rt, "GunViewCamera", rig);

  auto* gun = rifle->AddComponent<FPSEngineGun>();
  gun->normalCameraPosition = normalPose;
  gun->zoomCameraPosition = zoomPose;
  gun->gunViewCamera = gunView;
  gun->characterEngine = character;
  // The rifle is returned inactive, after its poses, camera and character have been set; the
  // caller lists it as the shooter's first gun.
  rifle->SetActive(false);
  return gun;
}

}  // namespace

// The caller must pass at least one gun record. The HUD has to be built before the rig, and the
// rifle before the reveal, because each later step stores pointers made by the earlier one.
void BuildHeroScene(engine::Runtime& rt, const std::vector<GunsData>& guns) {
  BuildYard(rt);
  BuildGlitchSign(rt);
  FlikerEffect* beacon = BuildBeacon(rt);
  const HeroHud hud = BuildHud(rt, *beacon);

  engine::SceneObject* rig = rt.CreateObject("HeroRig");
  rig->transform().SetPosition({0.f, 1.6f, 0.f});
  engine::SceneObject* cameraObject = rt.CreateObject("MainCamera", rig);
  cameraObject->SetTag(engine::kMainCameraTag);
  auto* mainCamera = cameraObject->AddComponent<engine::Camera>();
  // The rifle's model is built on the gun layer and has its own camera; without this mask the main
  // camera would draw the gun as well.
  mainCamera->layerMask = ~engine::LayerBit(kGunLayer);

  auto* input = rig->AddComponent<FPSEngineInputManager>();
  input->aimSlider = hud.aimSlider;
  auto* character = rig->AddComponent<FPSEngineCharacterController>();
  character->inputManager = input;
  character->minX = -60.f;
  character->maxX = 60.f;
  character->minY = -20.f;
  character->maxY = 30.f;
  character->mouseXSensity = 2.f;
  character->mouseYSensitivity = 2.f;
  character->normalCrossHair = hud.normalCrossHair;
  character->zoomedCrossHair = hud.zoomedCrossHair;
  auto* shooter = rig->AddComponent<FPSEngineShooterController>();
  FPSEngineGun* gun = BuildRifle(rt, cameraObject, rig, character, guns);
  // The rig carries a single gun, so index 0 is the only valid one; the list and the index must be
  // kept in step if guns are added.
  shooter->Guns = {&gun->object()};
  shooter->currentGunIndex = 0;
  rig->AddComponent<FPSEngineEvents>();

  // The gun view is drawn last, so its pass covers the whole picture.
  auto* reveal = rig->AddComponent<CircleFadeOnStart>();
  reveal->camera = gun->gunViewCamera;
  reveal->easing = Easing::Type::CubicOut;
}

}  // namespace scenes
