/*
 * Assembles fire and blast effects from particle systems, a point light and synthesised sounds.
 * Speeds, sizes and light ranges are multiplied by the scale while lifetimes stay fixed, so a
 * larger effect spreads further in the same time. Smoke and debris get child objects of their own
 * beside the main particles. A blast hands its onActivation flag to each burst and to its sound,
 * so they all start with the object or all wait.
 */
#include "scenes/explosion_effects.h"

#include "platform/engine/audio/audio.h"
#include "platform/engine/audio/audio_synth.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/particle_glow.h"
#include "platform/engine/render/particles.h"

namespace scenes {

namespace {

// Emission follows the scale but lifetime does not: at scale 1, 12 puffs a second living 3 seconds
// keep about 36 in the air, at scale 2 about 72.
engine::ParticleSystem* AddSmoke(engine::Runtime& rt, engine::SceneObject* parent, float scale) {
  engine::SceneObject* smoke = rt.CreateObject("Smoke", parent);
  smoke->transform().SetLocalPosition({0.f, 0.f, 0.6f * scale});  // above the flames (parent faces up)
  auto* puffs = smoke->AddComponent<engine::ParticleSystem>();
  puffs->startColor = {0.22f, 0.21f, 0.2f, 0.8f};
  puffs->endTint = {1.6f, 1.6f, 1.6f, 0.f};
  puffs->emissionRate = 12.f * scale;
  puffs->startLifetime = 3.f;
  puffs->startSpeed = 1.5f * scale;
  puffs->startSize = 0.9f * scale;
  puffs->coneAngle = 12.f;
  // Slightly negative, so the puffs keep drifting upwards.
  puffs->gravityScale = -0.03f;
  return puffs;
}

// One burst of `count` particles in every direction, `delay` seconds after it plays.
engine::ParticleSystem* AddBurst(engine::SceneObject* owner, int count, float delay, bool onActivation) {
  // With a zero emission rate and no looping, the burst is the only source of particles. The
  // delays used here, 0 and 0.1, fall within the 0.5 second duration. Callers set lifetime, speed,
  // size and colour themselves.
  auto* burst = owner->AddComponent<engine::ParticleSystem>();
  burst->playOnCreation = onActivation;
  burst->looping = false;
  burst->duration = 0.5f;
  burst->emissionRate = 0.f;
  burst->bursts = {{delay, count}};
  burst->shape = engine::ParticleShape::Sphere;
  return burst;
}

// A warm point light on `owner` that glows with its particles (see particle_glow.h).
void AddGlow(engine::SceneObject* owner, float peak, float fullCount, float range) {
  auto* light = owner->AddComponent<engine::Light>();
  light->type = engine::LightType::Point;
  light->color = {1.f, 0.62f, 0.3f, 1.f};
  // Dark at first, so that no light shows before there are particles to glow with.
  light->intensity = 0.f;
  light->range = range;
  auto* glow = owner->AddComponent<engine::ParticleGlow>();
  glow->peak = peak;
  glow->fullCount = fullCount;
}

engine::AudioSource* AddSound(engine::SceneObject* owner, const char* clip, bool loop, float volume, bool onActivation) {
  auto* sound = owner->AddComponent<engine::AudioSource>();
  sound->clip = engine::SynthesizedClip(clip);
  sound->loop = loop;
  sound->volume = volume;
  sound->playOnCreation = onActivation;
  return sound;
}

}  // namespace

engine::SceneObject* AddFireEffect(engine::Runtime& rt, engine::SceneObject* parent, float scale) {
  engine::SceneObject* fire = rt.CreateObject("Fire", parent);
  fire->transform().SetEulerAngles({-90.f, 0.f, 0.f});  // forward is up
  auto* flames = fire->AddComponent<engine::ParticleSystem>();
  flames->startColor = {1.f, 0.5f, 0.1f, 1.f};
  flames->endTint = {0.3f, 0.3f, 0.3f, 0.f};
  flames->emissionRate = 40.f * scale;
  flames->startLifetime = 1.f;
  flames->startSpeed = 2.f * scale;
  flames->startSize = 0.4f * scale;
  flames->coneAngle = 15.f;
  flames->shapeRadius = 0.1f * scale;
  // About 40 flames per unit of scale are alive at once (40 a second for 1 second), above the full
  // count of 30. Both numbers carry the scale, so the ratio holds at any size.
  AddGlow(fire, 1.5f, 30.f * scale, 8.f * scale);
  AddSmoke(rt, fire, scale);
  AddSound(fire, "fire", true, 0.4f, true);
  return fire;
}

// The fireballs, light and sound sit on the blast object, the debris and smoke on two children. An
// owner that plays a blast made with onActivation false must therefore reach the children as well.
engine::SceneObject* AddBlastEffect(engine::Runtime& rt, engine::SceneObject* parent, float scale, bool onActivation) {
  engine::SceneObject* blast = rt.CreateObject("Blast", parent);
  auto* fireballs = AddBurst(blast, 60, 0.f, onActivation);
  fireballs->startLifetime = 0.9f;
  fireballs->startSpeed = 7.f * scale;
  fireballs->startSize = 1.2f * scale;
  fireballs->startColor = {1.f, 0.75f, 0.2f, 1.f};
  fireballs->endTint = {0.6f, 0.15f, 0.05f, 0.f};
  fireballs->gravityScale = -0.05f;
  // The full count is not scaled because the burst is 60 particles at any scale; only the range
  // grows.
  AddGlow(blast, 4.f, 40.f, 25.f * scale);

  // Dark fragments thrown out and falling back.
  engine::SceneObject* fragments = rt.CreateObject("BlastDebris", blast);
  auto* debris = AddBurst(fragments, 30, 0.f, onActivation);
  debris->startLifetime = 1.6f;
  debris->startSpeed = 9.f * scale;
  debris->startSize = 0.14f * scale;
  debris->startColor = {0.16f, 0.14f, 0.12f, 1.f};
  debris->endTint = {1.f, 1.f, 1.f, 0.f};
  debris->gravityScale = 1.f;

  engine::SceneObject* cloud = rt.CreateObject("BlastSmoke", blast);
  // Starts a tenth of a second late, so the flash shows before the smoke, and outlives the 0.9
  // second fireballs by living for 3.
  auto* smoke = AddBurst(cloud, 30, 0.1f, onActivation);
  smoke->startLifetime = 3.f;
  smoke->startSpeed = 2.5f * scale;
  smoke->startSize = 1.8f * scale;
  smoke->startColor = {0.18f, 0.17f, 0.16f, 0.9f};
  smoke->endTint = {1.5f, 1.5f, 1.5f, 0.f};
  smoke->gravityScale = -0.04f;

  AddSound(blast, "explosion", false, 1.f, onActivation);
  return blast;
}

}  // namespace scenes
