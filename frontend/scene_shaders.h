// The scene renderer's shader sources. They keep to what GLSL 3.30 core and
// GLSL ES 3.00 share (precision statements, texture(), no binding layouts),
// so the same text builds with either version line.
//
// The lit mesh shader works in linear light: material colours are taken as
// display values (gamma 2) and squared into linear light, lit by the sky-and-ground ambient, the sun (with its
// shadow map) and a few point lights, then passed through a filmic tone curve
// back to display values and fogged with the level's fog colour. Surfaces get
// their procedural pattern from the program's variant.
#pragma once

#include <string>

namespace frontend {

extern const char* const kMeshVertexSource;
// What one lit mesh program is built for: a surface pattern (engine::Surface's
// value), its count of directional and point lights, whether the first light
// casts the shadow map, and whether there is fog. One program per
// combination, so a pixel runs only the code it needs.
struct MeshShading {
  int surface = 0;
  int directionalLights = 0;
  int pointLights = 0;
  bool shadows = false;
  bool fog = false;
  auto operator<=>(const MeshShading&) const = default;
};
std::string MeshFragmentSource(const MeshShading& shading);
// The floor picture's mesh shader: each mesh in its plain colour, unlit.
extern const char* const kFlatFragmentSource;
extern const char* const kShadowVertexSource;
extern const char* const kShadowFragmentSource;
extern const char* const kFullScreenVertexSource;
extern const char* const kEdgeSmoothingFragmentSource;
extern const char* const kSkyVertexSource;
extern const char* const kSkyFragmentSource;
extern const char* const kParticleVertexSource;
extern const std::string kParticleFragmentSource;
extern const char* const kLineVertexSource;
extern const char* const kLineFragmentSource;
extern const char* const kCircleFragmentSource;

// Most point lights the mesh shader adds up.
inline constexpr int kMaxPointLights = 8;
// Most directional lights it adds up (the first casts the shadow).
inline constexpr int kMaxDirectionalLights = 4;

}  // namespace frontend
