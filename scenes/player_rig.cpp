#include "scenes/player_rig.h"

#include "core/data_manager.h"
#include "core/game_manager.h"
#include "core/gun_upgrades.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/physics/physics_body.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particles.h"
#include "platform/first_person.h"
#include "scenes/gun_model_builder.h"
#include "weapons/bullet_script.h"
#include "weapons/fps_input_controller.h"
#include "weapons/gun.h"
#include "weapons/gun_handling.h"

namespace scenes {

namespace {

// A short burst of billboards that fades out over its life and removes itself.
struct BurstLook {
  const char* name;
  engine::Color color;
  int count;
  float speed;
  float lifetime;
  // A scale on gravity: at 0 the muzzle flash flies straight, at 1 the blood falls fully.
  float gravity;
  // Blood and muzzle flash leave this default in place; the dust sets 0.3 for larger puffs.
  float size = 0.12f;
};

engine::SceneObject* BuildBurst(engine::Runtime& rt, const BurstLook& look) {
  engine::SceneObject* object = rt.CreateObject(look.name);
  auto* particles = object->AddComponent<engine::ParticleSystem>();
  particles->looping = false;
  particles->duration = 0.2f;
  // No steady emission: all particles come from the single burst at time 0.
  particles->emissionRate = 0.f;
  particles->bursts = {{0.f, look.count}};
  particles->startColor = look.color;
  particles->endTint = {1.f, 1.f, 1.f, 0.f};
  particles->startSpeed = look.speed;
  particles->startLifetime = look.lifetime;
  particles->startSize = look.size;
  particles->gravityScale = look.gravity;
  particles->shape = engine::ParticleShape::Sphere;
  // Since all particles are born at the start, they are gone after one lifetime; the extra half
  // second is a margin. Blood, with a lifetime of 0.8, is removed after 1.3 seconds.
  rt.Destroy(object, look.lifetime + 0.5f);
  return object;
}

// Burst stores the address of a look, so these must be objects that live as long as the program.
// Passing it a temporary would leave the recipe with a dangling pointer.
constexpr BurstLook kBloodLook{"Blood", {0.6f, 0.02f, 0.02f, 1.f}, 40, 2.5f, 0.8f, 1.f};
constexpr BurstLook kMuzzleFlashLook{"MuzzleFlash", {1.f, 0.85f, 0.4f, 1.f}, 20, 4.f, 0.15f, 0.f};
constexpr BurstLook kImpactDustLook{"ImpactDust", {0.58f, 0.52f, 0.43f, 0.85f}, 24, 2.2f, 0.9f, 0.5f, 0.3f};

// Each recipe holds only a pointer to its look, so copying it (into every
// bullet spawned) takes no heap call.
engine::Prefab Burst(const BurstLook& look) {
  return [at = &look](engine::Runtime& rt) { return BuildBurst(rt, *at); };
}

const engine::Prefab kBlood = Burst(kBloodLook);
const engine::Prefab kMuzzleFlash = Burst(kMuzzleFlashLook);
const engine::Prefab kImpactDust = Burst(kImpactDustLook);

// A thin glowing streak, one metre long before the gun stretches it along the
// shot, gone after a few frames. Every tracer shares one material, made with
// the rig, so a shot makes none.
engine::Prefab Tracer() {
  // Runs when Tracer() is called, not when a shot is fired. BuildGun calls it once, so the tracers
  // of one gun share this material.
  const engine::MaterialPtr glow = engine::Material::Create("Unlit", {1.f, 0.88f, 0.55f, 0.55f});
  return [glow](engine::Runtime& rt) {
    engine::SceneObject* tracer = rt.CreateObject("Tracer");
    engine::SceneObject* streak = rt.CreateObject("Streak", tracer);
    // Moved forward by half its length so that it begins at the tracer's origin. Stretching the
    // parent along Z then keeps the near end at the muzzle: at a scale of 30 the centre moves to
    // 15 and the streak covers 0 to 30.
    streak->transform().SetLocalPosition({0.f, 0.f, 0.5f});
    streak->transform().SetLocalEulerAngles({90.f, 0.f, 0.f});  // the cylinder's length along Z
    streak->transform().SetLocalScale({0.025f, 0.5f, 0.025f});
    streak->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Cylinder, glow);
    // Removing the parent takes the streak with it.
    rt.Destroy(tracer, 0.07f);
    return tracer;
  };
}

// The slow-motion bullet. Its material and its wind clip are made with the
// rig and shared by every bullet, so a shot makes neither.
engine::Prefab Bullet() {
  const engine::MaterialPtr brass = engine::Material::Create("Lit", {0.85f, 0.65f, 0.25f, 1.f});
  const engine::ClipPtr windClip = engine::SynthesizedClip("wind");
  return [brass, windClip](engine::Runtime& rt) {
    engine::SceneObject* bullet = rt.CreateObject("Bullet");
    auto* body = bullet->AddComponent<engine::PhysicsBody>();
    // With gravity and collisions both off, physics neither pulls the bullet down nor stops it.
    body->SetUseGravity(false);
    body->SetDetectCollisions(false);
    auto* script = bullet->AddComponent<BulletScript>();
    script->bulletSpeed = 1.5f;
    script->lifeTime = 2.f;
    script->blood = kBlood;
    script->largeBloodParticle = kBlood;
    // Places one piece of the bullet along its Z axis. The three calls go from front to back, at
    // 0.04, 0 and -0.04, and the script gets each piece separately.
    auto part = [&](const char* name, float z, float length) {
      engine::SceneObject* p = rt.CreateObject(name, bullet);
      p->transform().SetLocalPosition({0.f, 0.f, z});
      p->transform().SetLocalScale({0.03f, 0.03f, length});
      p->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Capsule, brass);
      return p;
    };
    script->firstPart = part("FirstPart", 0.04f, 0.05f);
    script->middlePart = part("MiddlePart", 0.f, 0.04f);
    script->lastPart = part("LastPart", -0.04f, 0.04f);
    auto* wind = bullet->AddComponent<engine::AudioSource>();
    wind->clip = windClip;
    wind->loop = true;
    script->windSound = wind;
    return bullet;
  };
}

Gun* BuildGun(engine::Runtime& rt, engine::SceneObject* cameraObject, int index, const GunsData& data,
              FPSInputController* input) {
  engine::SceneObject* gunObject = rt.CreateObject("Gun_" + std::to_string(index), cameraObject);
  gunObject->transform().SetLocalPosition({0.22f, -0.22f, 0.45f});
  const GunModel model = BuildGunModel(rt, "Rifle", gunObject, index, data, kGunLayer);
  model.root->transform().SetLocalScale(engine::Vec3(kHeldModelScale));
  model.root->transform().SetLocalEulerAngles({0.f, -90.f, 0.f});  // the model's +X along the view
  engine::SceneObject* muzzle = rt.CreateObject("Muzzle", gunObject);
  const engine::Vec3 tip = model.muzzle->transform().localPosition() * kHeldModelScale;
  muzzle->transform().SetLocalPosition({0.f, tip.y, tip.x});

  engine::SceneObject* viewPose = rt.CreateObject("GunViewPose", cameraObject);
  engine::Camera* gunCamera = NewGunViewCamera(rt, "GunCamera", gunObject);

  auto* gun = gunObject->AddComponent<Gun>();
  gun->Bullets = Bullet();
  gun->largeBloodParticle = kBlood;
  gun->bulletSpawnPoint = muzzle;
  gun->MuzzlePoint = muzzle;
  gun->MuzzleFX = kMuzzleFlash;
  gun->ImpactFX = kImpactDust;
  gun->TracerFX = Tracer();
  gun->gunCamera = gunCamera;
  gun->gunViewCameraPosition = viewPose;
  gun->ZoomFOVLists = {40.f, 25.f, 15.f};
  // The statistics with the upgrades bought so far: the menu, where they are bought, is not open during a level.
  gun->SetHandling(HandlingOf(WithUpgrades(data, DataManager::Instance(), index)));
  gun->SoundGunFire = engine::SynthesizedClip("shot");
  gun->SoundReloadEnd = engine::SynthesizedClip("reload");
  gun->inputController = input;
  auto* source = gunObject->AddComponent<engine::AudioSource>();
  source->playOnCreation = false;
  gunObject->SetActive(false);
  return gun;
}

}  // namespace

// Draws only the gun layer. Clearing depth but not colour keeps the picture already drawn and lets
// the gun cover it, so a nearby wall cannot cut into the gun.
engine::Camera* NewGunViewCamera(engine::Runtime& rt, const std::string& name, engine::SceneObject* parent) {
  auto* camera = rt.CreateObject(name, parent)->AddComponent<engine::Camera>();
  camera->depth = 1.f;
  camera->clear = engine::CameraClear::DepthOnly;
  camera->layerMask = engine::LayerBit(kGunLayer);
  camera->fieldOfView = 50.f;
  camera->nearPlane = 0.05f;
  return camera;
}

PlayerRig BuildPlayerRig(engine::Runtime& rt, const std::vector<GunsData>& guns, const GameplayHud& hud) {
  // The guns' effects play through the particle simulation: made with the
  // scene, it has its spare buffers ready before the first shot.
  rt.system<engine::ParticleSimulation>();
  PlayerRig rig;
  engine::SceneObject* player = rt.CreateObject("Player");
  rig.player = player;
  // The player object stands at the eye; the holder and the camera sit on it.
  engine::SceneObject* holder = rt.CreateObject("CameraHolder", player);
  engine::SceneObject* cameraObject = rt.CreateObject("MainCamera", holder);
  cameraObject->SetTag("MainCamera");
  rig.mainCamera = cameraObject->AddComponent<engine::Camera>();
  rig.mainCamera->layerMask = ~engine::LayerBit(kGunLayer);
  rig.mainCamera->farPlane = 1000.f;

  auto* controller = player->AddComponent<engine::FirstPersonController>();
  controller->lookBlocked = [] {
    GameManager* gm = GameManager::Instance();
    return gm && gm->isCompleted;
  };
  auto* handler = player->AddComponent<engine::GunHandler>();
  handler->firstPersonCamera = rig.mainCamera;
  handler->selectedIndexSource = [] {
    DataManager* data = DataManager::Instance();
    return data ? data->SelectedGun() : 0;
  };
  auto* input = player->AddComponent<FPSInputController>();
  rig.input = input;
  input->slider = hud.zoomSlider;
  input->x2X = hud.zoomLabel;
  input->img = hud.scope;
  input->normal = hud.crosshair;
  input->distance = hud.distanceLabel;
  input->rotatescope = hud.zoomRing;
  input->touchRig = hud.touchRig;
  input->shootButton = hud.fireButton;
  input->aud = hud.zoomRingSound;
  engine::Ref<FPSInputController> inputRef(input);
  hud.zoomSlider->onValueChanged.Wire([inputRef](float) {
    if (inputRef) inputRef->UpdateSliderValue();
  });

  for (size_t i = 0; i < guns.size(); ++i) {
    Gun* gun = BuildGun(rt, cameraObject, static_cast<int>(i), guns[i], input);
    rig.guns.push_back(gun);
    rig.gunCameras.push_back(gun->gunCamera.get());
    handler->guns.emplace_back(gun);
  }
  return rig;
}

}  // namespace scenes
