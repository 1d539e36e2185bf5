/*
 * Sets the light's intensity from the particles' remaining life, and leaves it alone when either
 * component is missing.
 */
#include "platform/engine/render/particle_glow.h"

#include <algorithm>

#include "platform/engine/render/light.h"
#include "platform/engine/render/particles.h"

namespace engine {

void ParticleGlow::OnLateFrame() {
  Light* light = GetComponent<Light>();
  const ParticleSystem* system = GetComponent<ParticleSystem>();
  if (!light || !system) return;
  float life = 0.f;
  for (const Particle& p : system->particles()) life += p.lifetime > 0.f ? std::max(0.f, 1.f - p.age / p.lifetime) : 0.f;
  // Fifteen particles halfway through their lives sum to 7.5; with peak 3 and fullCount 30 that
  // gives 0.75.
  light->intensity = peak * std::min(1.f, life / std::max(fullCount, 1.f));
}

}  // namespace engine
