/*
 * Spawns, moves and retires particles, and recycles the memory they live in. An active system is
 * registered with the simulation, which once per frame ages the living particles, drops the
 * expired ones and only then emits, so a new particle is first moved in the next step. Play takes
 * a buffer sized for the expected load; the buffer goes back to the simulation's spares when a
 * one-shot effect dies out or the system is deactivated or destroyed. Spawning draws its random
 * directions from the generator that all systems share.
 */
#include "platform/engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/base/reserve_room.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;

Color Mix(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
}  // namespace

void ParticleSystem::OnActivate() {
  runtime().system<ParticleSimulation>().Add(*this);
  if (playOnCreation) Play();
}

void ParticleSystem::OnDeactivate() {
  runtime().system<ParticleSimulation>().Remove(*this);
  Stop();
  // Must come before ReturnBuffer, which gives nothing back while particles remain.
  Clear();
  ReturnBuffer();
}

void ParticleSystem::OnDestroy() {
  Clear();
  ReturnBuffer();
}

void ParticleSystem::MakeRoom(size_t room) {
  if (particles_.capacity() >= room) return;
  ParticleSimulation& simulation = runtime().system<ParticleSimulation>();
  std::vector<Particle> buffer = simulation.TakeBuffer(room);
  // The living particles are copied without a reallocation: the taken buffer holds at least
  // `room`, which is more than the old capacity. KeepBuffer then empties particles_, so the swap
  // has to come last.
  buffer.assign(particles_.begin(), particles_.end());
  simulation.KeepBuffer(particles_);
  particles_.swap(buffer);
}

void ParticleSystem::ReturnBuffer() {
  if (particles_.empty() && particles_.capacity() > 0) runtime().system<ParticleSimulation>().KeepBuffer(particles_);
}

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0.f;
  rateCarry_ = 0.f;
  // Room for what the rate and the bursts keep alive at once (at most the
  // cap), so that emitting does not grow the list frame after frame.
  double alive = std::max(0.f, emissionRate) * std::max(0.f, startLifetime * startLifetimeMultiplier);
  for (const ParticleBurst& burst : bursts) alive += std::max(0, burst.count);
  // With the default rate and lifetime, 10 × 5 = 50 particles, and one burst of 10 makes 60. The
  // cap is applied while the value is still a double, so a huge product is cut down before the
  // conversion to size_t.
  MakeRoom(static_cast<size_t>(std::min<double>(std::max(0, maxParticles), std::ceil(alive))));
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
  // Leaves before any random draw, so a particle refused by the cap does not shift the directions
  // of later ones.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Random& random = runtime().system<ParticleSimulation>().random();
  Vec3 local;
  if (shape == ParticleShape::Sphere) {
    // Uniform height plus uniform angle gives directions spread evenly over the sphere's surface.
    const float z = random.Range(-1.f, 1.f), phi = random.Range(0.f, 2.f * kPi);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    local = {r * std::cos(phi), r * std::sin(phi), z};
  } else {
    // The angle itself is uniform, so directions crowd towards the axis instead of covering the
    // cone's cap evenly.
    const float theta = glm::radians(random.Range(0.f, std::clamp(coneAngle, 0.f, 180.f)));
    const float phi = random.Range(0.f, 2.f * kPi);
    local = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
  }
  const Vec3 direction = transform().rotation() * local;
  Particle p;
  p.position = transform().position() + direction * shapeRadius;
  p.velocity = direction * startSpeed;
  p.size = startSize;
  p.color = startColor;
  p.lifetime = std::max(0.f, startLifetime * startLifetimeMultiplier);
  particles_.push_back(p);
}

// Emits what the rate gives for `seconds` and the bursts due in cycle time [from, to).
void ParticleSystem::EmitOver(float from, float to, float seconds) {
  // The fraction waits for later steps: at 10 per second and steps of 0.04 s the carry reaches 1.2
  // on the third step, which emits one and keeps 0.2.
  rateCarry_ += std::max(0.f, emissionRate) * seconds;
  // The small allowance keeps rounding from dropping a particle due now.
  const int byRate = static_cast<int>(rateCarry_ + 1e-4f);
  rateCarry_ -= static_cast<float>(byRate);
  Emit(byRate);
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float seconds) {
  if (seconds <= 0.f) return;
  const Vec3 gravity{0.f, -kGravity * gravityScale, 0.f};
  const Color end = startColor * endTint;
  for (Particle& p : particles_) {
    p.age += seconds;
    // Velocity changes before position, so the move already uses this step's gravity.
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    p.color = Mix(startColor, end, p.lifetime > 0.f ? p.age / p.lifetime : 1.f);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  // The floor keeps every cycle longer than zero; a looping system with duration 0 would otherwise
  // take steps of zero length and never leave the loop below.
  const float cycle = std::max(duration, 1e-3f);
  float remaining = seconds;
  // Splits the step at cycle ends. With duration 5, cycle time 4.9 and a step of 0.3, it emits
  // over [4.9, 5) and then, if looping, over [0, 0.2).
  while (remaining > 0.f && isEmitting()) {
    const float left = cycle - cycleTime_;
    const bool endsCycle = remaining >= left;
    const float step = endsCycle ? left : remaining;
    const float to = endsCycle ? cycle : cycleTime_ + step;
    EmitOver(cycleTime_, to, step);
    cycleTime_ = endsCycle && looping ? 0.f : to;
    remaining -= step;
  }
  if (!isEmitting() && particles_.empty()) {
    playing_ = false;
    ReturnBuffer();
  }
}

// Reserving the full limit up front means that adding a spare never reallocates the list.
ParticleSimulation::ParticleSimulation(Runtime& runtime) : runtime_(runtime) { spares_.reserve(kMostSpares); }

void ParticleSimulation::Remove(const ParticleSystem& system) { systems_.Remove(system); }

std::vector<Particle> ParticleSimulation::TakeBuffer(size_t room) {
  size_t best = spares_.size();
  for (size_t i = 0; i < spares_.size(); ++i)
    if (spares_[i].capacity() >= room && (best == spares_.size() || spares_[i].capacity() < spares_[best].capacity()))
      best = i;
  std::vector<Particle> buffer;
  if (best == spares_.size()) {
    buffer.reserve(room);
    return buffer;
  }
  buffer.swap(spares_[best]);
  // Moves the emptied slot to the back so that pop_back removes it without shifting the others.
  spares_[best].swap(spares_.back());
  spares_.pop_back();
  return buffer;
}

void ParticleSimulation::KeepBuffer(std::vector<Particle>& buffer) {
  std::vector<Particle> kept;
  kept.swap(buffer);
  kept.clear();
  if (kept.capacity() > 0 && spares_.size() < kMostSpares) spares_.push_back(std::move(kept));
}

// Room for the systems play activates, and the prepared spare buffers.
void ParticleSimulation::OnSceneLoaded() {
  systems_.KeepRoom(kSpawnRoom);
  size_t prepared = 0;
  // Each comparison adds 0 or 1, so buffers kept from earlier play count too: with three large
  // enough, only five are added.
  for (const std::vector<Particle>& spare : spares_) prepared += spare.capacity() >= kPreparedRoom;
  for (; prepared < kPreparedBuffers && spares_.size() < kMostSpares; ++prepared) {
    std::vector<Particle>& spare = spares_.emplace_back();
    spare.reserve(kPreparedRoom);
  }
}

void ParticleSimulation::OnAfterLateFrame() {
  const float seconds = runtime_.time().scaledDelta;
  systems_.ForEach([&](ParticleSystem& p) { p.Simulate(seconds); });
}

}  // namespace engine
