// The loaded scene's render settings: the sky material, exponential fog and
// the ambient light. One per runtime, reached with RenderSettings::Of(runtime)
// (a System); a scene load resets them to the defaults before the next scene's
// build function sets its own. The window's renderer reads them every frame.
#pragma once

#include <memory>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/material.h"

namespace engine {

// The values, with their defaults.
struct RenderSettingsValues {
  // Drawn behind everything where a camera clears to the sky; empty: the camera's clear colour.
  MaterialPtr skyMaterial;
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
  // Per metre: the share of a surface's own colour left at distance d is exp(-fogDensity * d).
  float fogDensity = 0.01f;
  // Ambient light from the sky (on surfaces facing up) and from the ground (facing down).
  Color ambient{0.2f, 0.2f, 0.2f, 1.f};
  Color ambientGround{0.2f, 0.2f, 0.2f, 1.f};
};

class RenderSettings : public System, public RenderSettingsValues {
 public:
  explicit RenderSettings(Runtime&) {}
  static RenderSettings& Of(Runtime& runtime) { return runtime.system<RenderSettings>(); }

  // Share of a surface's own colour that reaches a viewer `distance` metres away (1 without fog).
  float FogVisibility(float distance) const;
  // The colour seen at `distance` of a surface of colour `surface` (alpha kept).
  Color Fogged(const Color& surface, float distance) const;

  void OnSceneUnload() override;
};

}  // namespace engine
