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
// The lit mesh shader for one surface pattern (engine::Surface's value): one
// program per pattern, so a pixel runs only its own pattern's code.
std::string MeshFragmentSource(int surface);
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
