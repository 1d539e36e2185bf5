/*
 * Copies the level's light values into the sun and the scene's render settings. The ambient
 * colours are written even when no sun is set.
 */
#include "world/level_lighting.h"

#include "platform/engine/render/light.h"
#include "platform/engine/render/render_settings.h"

void LevelLighting::OnActivate() {
  if (sun) {
    sun->transform().SetEulerAngles({sunPitch, sunYaw, 0.f});
    if (auto* light = sun->GetComponent<engine::Light>()) {
      light->color = sunColor;
      light->intensity = sunIntensity;
    }
  }
  auto& settings = engine::RenderSettings::Of(runtime());
  settings.ambient = ambientSky;
  settings.ambientGround = ambientGround;
}
