// Particle systems: simple camera-facing billboards (position, velocity, size,
// colour, age) emitted from the object's position and simulated in world
// space, stepped once per frame in scaled time (after the late frame, before
// rendering) by the ParticleSimulation system; a time scale of 0 freezes them.
//
// Playing: a playing system emits `emissionRate` particles per second and its
// bursts at their times within each cycle of `duration` seconds; a looping
// system starts the next cycle, a one-shot one stops emitting at the end of
// its cycle and stops playing once its last particle has died. Stop() ends
// emission at once while living particles run out their lifetimes; Clear()
// removes the living particles. A particle lives startLifetime ×
// startLifetimeMultiplier seconds. With playOnCreation, a system plays each
// time it becomes active; an inactive system is stopped and cleared.
#pragma once

#include <vector>

#include "platform/engine/objects/component.h"
#include "platform/engine/objects/ref_list.h"
#include "platform/engine/objects/runtime.h"

namespace engine {

struct Particle {
  Vec3 position{0.f};
  Vec3 velocity{0.f};
  float size = 1.f;
  Color color;
  float age = 0.f;
  float lifetime = 1.f;
};

struct ParticleBurst {
  float time = 0.f;  // seconds into the cycle
  int count = 10;
};

enum class ParticleShape {
  Cone,    // directions within coneAngle of the object's forward
  Sphere,  // any direction
};

class ParticleSystem : public Component {
 public:
  float duration = 5.f;
  bool looping = true;
  bool playOnCreation = true;
  float startLifetime = 5.f;
  float startLifetimeMultiplier = 1.f;
  float startSpeed = 5.f;
  float startSize = 1.f;
  Color startColor;
  // A particle's colour moves from startColor to startColor × endTint over its life.
  Color endTint;
  float gravityScale = 0.f;  // share of 9.81 m/s² downwards
  int maxParticles = 1000;
  float emissionRate = 10.f;
  component_storage::PooledVector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.f;    // degrees from forward
  float shapeRadius = 0.f;   // particles start this far out along their direction

  void Play();
  void Stop();
  void Clear();
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && (looping || cycleTime_ < duration); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particleCount() const { return particles_.size(); }
  // Seconds into the current cycle.
  float time() const { return cycleTime_; }

  // One step of `seconds` (scaled); called by the ParticleSimulation.
  void Simulate(float seconds);

  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

 private:
  void EmitOver(float from, float to, float seconds);
  void SpawnOne();
  // Moves the living particles into a buffer of the simulation's with room for `room`.
  void MakeRoom(size_t room);
  // Hands the empty buffer back to the simulation for the next system that plays.
  void ReturnBuffer();

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.f;
  float rateCarry_ = 0.f;
};

// Steps every active particle system once per frame. Emission directions come
// from its own seeded generator, so effects repeat exactly from run to run and
// never shift the game's random sequence.
//
// It also keeps the particle buffers of systems that have ended, been
// deactivated or destroyed, and hands them to systems that start playing, so
// an effect spawned in play takes a kept buffer instead of the heap. Once a
// scene is built it makes sure of a few spare buffers for the first effects.
class ParticleSimulation : public System {
 public:
  // Spare buffers kept after a scene is built, each with room for this many particles.
  static constexpr size_t kPreparedBuffers = 8;
  static constexpr size_t kPreparedRoom = 64;

  explicit ParticleSimulation(Runtime& runtime);
  void Add(ParticleSystem& system) { systems_.Add(system); }
  void Remove(const ParticleSystem& system);
  Random& random() { return random_; }
  // The active, enabled particle systems (an entry empties when its system is destroyed).
  const RefList<ParticleSystem>& systems() const { return systems_; }
  void OnAfterLateFrame() override;
  void OnSceneLoaded() override;

  // An empty buffer with room for at least `room` particles: the smallest kept
  // one that is big enough, else a new one.
  std::vector<Particle> TakeBuffer(size_t room);
  // Keeps `buffer`'s memory for a later TakeBuffer (up to a number of buffers)
  // and leaves `buffer` empty, with no room.
  void KeepBuffer(std::vector<Particle>& buffer);
  size_t spareBufferCount() const { return spares_.size(); }

 private:
  static constexpr size_t kMostSpares = 64;
  Runtime& runtime_;
  Random random_{0x9a271c1e5ULL};
  RefList<ParticleSystem> systems_;
  std::vector<std::vector<Particle>> spares_;
};

}  // namespace engine
