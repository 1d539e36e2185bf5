// How much the window's renderer draws: "high" adds the sun's shadow map and
// smoothed edges; "low" leaves both out for slow machines; "auto" draws as
// high does and lowers the 3D view's resolution while frames come too slowly.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class GraphicsQuality { Low, High, Auto };

// The quality of that name ("low", "high", "auto"); nothing for any other.
inline std::optional<GraphicsQuality> GraphicsQualityNamed(std::string_view name) {
  if (name == "low") return GraphicsQuality::Low;
  if (name == "high") return GraphicsQuality::High;
  if (name == "auto") return GraphicsQuality::Auto;
  return std::nullopt;
}

inline std::string_view GraphicsQualityName(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::Low: return "low";
    case GraphicsQuality::High: return "high";
    case GraphicsQuality::Auto: return "auto";
  }
  return "auto";
}

}  // namespace engine
