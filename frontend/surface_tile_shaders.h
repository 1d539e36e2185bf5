// The surface patterns as shader code, drawn once into tiling textures
// (surface_textures.h). Each tile is a pattern's factor over a material's
// linear colour (rgb, halved so that factors up to 2 fit) and a shininess (a),
// over a patch of `uTile` metres that repeats seamlessly: its noise repeats
// in whole cells across the patch and its stripes in whole periods. Every mip
// level is drawn by the same code at its own resolution, so a pattern fades
// to its mean where a texel spans more than a period, as it would if it were
// worked out for each pixel.
#pragma once

#include <string>

namespace frontend {

// The tiles, by the number a bake program is built for.
enum class SurfaceTile {
  GrassDetail, GrassPatches, SandRipples, SandDunes, SnowCrust, SnowDrifts, AsphaltGrain, AsphaltWear,
  Concrete, Facade, Brick, Container, CratePlanks, WoodPlanks, Metal, Count
};

// The fragment shader that draws `tile` over a full-screen triangle (kFullScreenVertexSource's vUv).
std::string SurfaceTileFragmentSource(SurfaceTile tile);

}  // namespace frontend
