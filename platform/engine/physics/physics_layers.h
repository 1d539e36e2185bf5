// Layers: every scene object sits on one of 32 numbered layers
// (SceneObject::layer). Queries and the collision table take layer masks, one
// bit per layer. Layer 0 is "Default" and layer 2 the "Ignore Raycast" layer,
// which the default ray mask leaves out; content names the other layers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;

// The bit of one layer; no bit for a number outside 0..31.
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }
constexpr bool MaskHasLayer(LayerMask mask, int layer) { return (mask & LayerBit(layer)) != 0; }

inline constexpr LayerMask kNoLayers = 0u;
inline constexpr LayerMask kAllLayers = ~0u;
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~LayerBit(kIgnoreRaycastLayer);

// The names of the layers, shared by the whole process.
class LayerTable {
 public:
  // "" for an unnamed layer or a number outside 0..31.
  static const std::string& Name(int layer);
  // The layer with this name, or -1.
  static int FromName(std::string_view name);
  // Names a layer; a number outside 0..31 is ignored.
  static void SetName(int layer, std::string name);
  // The mask of the named layers; unknown names add nothing.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
