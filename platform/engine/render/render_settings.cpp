/*
 * Computes exponential distance fog and restores the default settings when a scene unloads.
 */
#include "platform/engine/render/render_settings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogVisibility(float distance) const {
  if (!fog) return 1.f;
  // Negative inputs count as 0, so the share never exceeds 1; density 0.01 at 100 m leaves about
  // 0.37.
  return std::exp(-std::max(0.f, fogDensity) * std::max(0.f, distance));
}

Color RenderSettings::Fogged(const Color& surface, float distance) const {
  const float v = FogVisibility(distance);
  return {Lerp(fogColor.r, surface.r, v), Lerp(fogColor.g, surface.g, v), Lerp(fogColor.b, surface.b, v), surface.a};
}

void RenderSettings::OnSceneUnload() {
  static_cast<RenderSettingsValues&>(*this) = RenderSettingsValues{};
}

}  // namespace engine
