/*
 * Keeps one process-wide table of layer names and translates between names, numbers and masks.
 */
#include "platform/engine/physics/physics_layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, kLayerCount>& Names() {
  // Built on the first call, so it is ready even for code that runs during static initialization.
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n;
    n[kDefaultLayer] = "Default";
    n[kIgnoreRaycastLayer] = "Ignore Raycast";
    return n;
  }();
  return names;
}
}  // namespace

const std::string& LayerTable::Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? Names()[static_cast<size_t>(layer)] : none;
}

int LayerTable::FromName(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerTable::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = kNoLayers;
  // "Default" and "Ignore Raycast" give 1 | 4 = 5; an unknown name becomes -1, which has no bit.
  for (std::string_view n : names) mask |= LayerBit(FromName(n));
  return mask;
}

}  // namespace engine
