// Surface patterns a lit material can carry: the renderer draws each as a
// procedural pattern over the material's colour (grass, facade windows,
// container ribs, road markings, ...). Content picks them by name.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace engine {

enum class Surface {
  Plain,
  Grass,
  Sand,
  Snow,
  Asphalt,
  Concrete,
  Facade,
  Brick,
  Container,
  Crate,
  Wood,
  Metal,
  Road,
};

// Every surface, in the enum's order, with its content name.
inline constexpr std::pair<Surface, std::string_view> kSurfaceNames[] = {
    {Surface::Plain, "plain"},       {Surface::Grass, "grass"},   {Surface::Sand, "sand"},
    {Surface::Snow, "snow"},         {Surface::Asphalt, "asphalt"}, {Surface::Concrete, "concrete"},
    {Surface::Facade, "facade"},     {Surface::Brick, "brick"},   {Surface::Container, "container"},
    {Surface::Crate, "crate"},       {Surface::Wood, "wood"},     {Surface::Metal, "metal"},
    {Surface::Road, "road"},
};

// The surface of that content name; nothing for an unknown name.
inline std::optional<Surface> SurfaceNamed(std::string_view name) {
  for (const auto& [surface, surfaceName] : kSurfaceNames)
    if (surfaceName == name) return surface;
  return std::nullopt;
}

inline std::string_view SurfaceName(Surface surface) {
  for (const auto& [s, surfaceName] : kSurfaceNames)
    if (s == surface) return surfaceName;
  return "plain";
}

}  // namespace engine
