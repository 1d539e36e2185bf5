// How much the window's renderer draws: "high" adds the sun's shadow map and
// smoothed edges; "low" leaves both out for slow machines.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class GraphicsQuality { Low, High };

// The quality of that name ("low", "high"); nothing for any other.
inline std::optional<GraphicsQuality> GraphicsQualityNamed(std::string_view name) {
  if (name == "low") return GraphicsQuality::Low;
  if (name == "high") return GraphicsQuality::High;
  return std::nullopt;
}

inline std::string_view GraphicsQualityName(GraphicsQuality quality) {
  return quality == GraphicsQuality::Low ? "low" : "high";
}

}  // namespace engine
