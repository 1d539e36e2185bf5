/*
 * Pushes the bodies and ragdolls a blast reaches, and recycles the effect objects that show it.
 * The cycle rests on the active state and exploded_: GetFreeExplosion activates an object, which
 * clears the flag, and Explode sets it. OnFrame then waits for particles and sounds to end before
 * deactivating the object, which makes it free again.
 */
#include "platform/explosion_pool.h"

#include <algorithm>

#include "platform/engine/base/log.h"
#include "platform/engine/render/particles.h"
#include "platform/ragdoll.h"

namespace engine {
namespace {

struct RagdollEntry {
  Ragdoll* ragdoll;
  bool wholeBody = false;
  std::vector<int> parts;
};

// The returned reference is good only until the next call, since adding an entry can move the
// vector's storage.
RagdollEntry& EntryFor(std::vector<RagdollEntry>& entries, Ragdoll* ragdoll) {
  for (RagdollEntry& e : entries)
    if (e.ragdoll == ragdoll) return e;
  return entries.emplace_back(RagdollEntry{ragdoll, false, {}});
}

SceneObject* DefaultExplosion(Runtime& runtime) {
  SceneObject* o = runtime.CreateObject("Explosion");
  auto* sound = o->AddComponent<AudioSource>();
  // Sound and particles both stay quiet on creation because Explode starts them.
  sound->playOnCreation = false;
  auto* fire = o->AddComponent<ParticleSystem>();
  fire->playOnCreation = false;
  fire->looping = false;
  fire->duration = 0.5f;
  // With no steady emission, the particles come from the burst alone.
  fire->emissionRate = 0.f;
  fire->bursts = {{0.f, 40}};
  fire->shape = ParticleShape::Sphere;
  fire->startLifetime = 1.f;
  fire->startSpeed = 6.f;
  fire->startSize = 0.8f;
  fire->startColor = {1.f, 0.55f, 0.1f, 1.f};
  fire->endTint = {0.2f, 0.2f, 0.2f, 0.f};
  fire->gravityScale = -0.1f;
  o->AddComponent<PooledExplosion>();
  return o;
}

}  // namespace

void ApplyExplosion(PhysicsWorld& world, const Vec3& centre, float radius, float multiplier, float force,
                    LayerMask mask) {
  std::vector<PhysicsBody*> loose;
  std::vector<RagdollEntry> characters;
  for (Collider* collider : world.OverlapSphere(centre, radius, mask)) {
    PhysicsBody* body = collider->attachedBody();
    if (!body) continue;
    const auto line = world.Linecast(centre, collider->transform().position(), mask);
    if (!line || line->collider != collider) continue;
    if (RagdollBodyPart* part = BodyPartOf(*collider)) {
      RagdollEntry& entry = EntryFor(characters, part->ragdoll());
      // Once whole-body, the list stays empty: part 3, then the ragdoll's own collider, then part
      // 5 leaves no parts.
      if (!entry.wholeBody) entry.parts.push_back(part->index());
    } else if (Ragdoll* ragdoll = collider->GetComponent<Ragdoll>()) {
      RagdollEntry& entry = EntryFor(characters, ragdoll);
      entry.wholeBody = true;
      entry.parts.clear();
    } else if (std::find(loose.begin(), loose.end(), body) == loose.end()) {
      loose.push_back(body);
    }
  }
  // Forces wait until every collider is sorted, so no push or ragdoll start can disturb the line
  // tests.
  for (PhysicsBody* body : loose)
    body->AddExplosionForce(multiplier * force, centre, radius, multiplier, ForceMode::Impulse);
  for (const RagdollEntry& entry : characters) {
    const Vec3 at = entry.ragdoll->transform().position();
    // A zero radius would divide by zero, so it counts as full distance and gets the smallest
    // push.
    const float share = radius > 0.f ? Clamp01(glm::length(at - centre) / radius) : 1.f;
    // Radius 10 and distance 4 give s = 0.6; with force 100 the direction gains 30 upwards before
    // it is normalized, and the push has length 60. From distance 7.5 outwards s stays at 0.25.
    const float s = std::max(1.f - share, 0.25f);
    Vec3 direction = (at - centre) + kUp * (s * force * 0.5f);
    // A vector this close to zero has no usable direction, so the push goes straight up.
    direction = glm::length(direction) > 1e-6f ? glm::normalize(direction) : kUp;
    const Vec3 push = direction * (s * force);
    entry.ragdoll->StartRagdoll(entry.parts, push, push * 0.5f, false);
  }
}

void PlayExplosionParticles(SceneObject& effect, float multiplier) {
  for (ParticleSystem* particles : effect.GetComponentsInChildren<ParticleSystem>()) {
    if (!particles->isActiveAndEnabled()) continue;
    particles->startLifetimeMultiplier *= (1.f + multiplier) * 0.5f;
    particles->Clear();
    particles->Play();
  }
}

void PooledExplosion::OnFrame() {
  // Before Explode nothing is playing yet, so without this test a freshly handed out explosion
  // would switch itself off.
  if (!exploded_) return;
  for (ParticleSystem* p : object().GetComponentsInChildren<ParticleSystem>())
    if (p->IsAlive()) return;
  for (AudioSource* a : object().GetComponentsInChildren<AudioSource>())
    if (a->isPlaying()) return;
  object().SetActive(false);
}

PooledExplosion* ExplosionPool::GetFreeExplosion() {
  // Destroyed explosions are dropped first, because the search below dereferences each entry.
  std::erase_if(pool_, [](const Ref<PooledExplosion>& e) { return !e; });
  // An explosion counts as busy from the moment it is handed out, even if Explode has not been
  // called on it.
  for (const Ref<PooledExplosion>& e : pool_)
    if (!e->object().activeSelf()) {
      e->object().SetActive(true);
      return e.get();
    }
  SceneObject* made = runtime().Spawn(explosionTemplate ? explosionTemplate : Prefab(DefaultExplosion), &object());
  auto* explosion = made ? made->GetComponent<PooledExplosion>() : nullptr;
  if (!explosion) {
    Log::Error("ExplosionPool: the explosion template makes no PooledExplosion");
    return nullptr;
  }
  made->SetActive(true);
  pool_.emplace_back(explosion);
  return explosion;
}

void ExplosionPool::Explode(PooledExplosion& explosion, float radius, float multiplier, float force) {
  // Without clips there is no sound, but particles and forces go ahead.
  if (!clips.empty())
    if (AudioSource* sound = explosion.GetComponentInChildren<AudioSource>())
      sound->PlayOneShot(clips[static_cast<size_t>(runtime().random().Range(0, static_cast<int>(clips.size())))]);
  PlayExplosionParticles(explosion.object(), multiplier);
  ApplyExplosion(PhysicsWorld::Of(runtime()), explosion.transform().position(), radius, multiplier, force,
                 explosion.explosionMask);
  explosion.exploded_ = true;
}

}  // namespace engine
