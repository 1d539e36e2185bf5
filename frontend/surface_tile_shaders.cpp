/*
 * Builds the GLSL for one tile by putting a version line and a TILE number in front of a shared
 * body. In that body main scales vUv by uTile to get a position in metres, Tile runs the branch
 * the number selects, and the colour factor is halved and clamped before it is stored. The
 * preprocessor drops the other branches, so each program holds a single pattern. Noise and Wave
 * round their cells and periods to fit the tile, whereas slabs, windows, bricks, boards and panels
 * have fixed measures and rely on uTile being a whole multiple of them.
 */
#include "frontend/surface_tile_shaders.h"

namespace frontend {
namespace {

// Noise that repeats across the tile: a value lattice with a whole number of
// cells across it (the cells a metre asked for, rounded), and smoothed bands.
const char* kTileFunctions = R"(
in vec2 vUv;
uniform vec2 uTile;
out vec4 oColor;
float Hash(vec2 p, float seed) {
  p = fract((p + seed) * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float Noise(vec2 p, vec2 perMetre, float seed) {
  vec2 cells = max(floor(uTile * perMetre + 0.5), 1.0);
  vec2 q = p / uTile * cells;
  vec2 i = floor(q);
  vec2 f = q - i;
  vec2 u = f * f * (3.0 - 2.0 * f);
  vec2 j = mod(i + 1.0, cells);
  i = mod(i, cells);
  return mix(mix(Hash(i, seed), Hash(vec2(j.x, i.y), seed), u.x), mix(Hash(vec2(i.x, j.y), seed), Hash(j, seed), u.x), u.y);
}
float Fbm(vec2 p, float perMetre, float seed) {
  return 0.5 * Noise(p, vec2(perMetre), seed) + 0.3 * Noise(p, vec2(perMetre * 2.0), seed + 7.1) +
         0.2 * Noise(p, vec2(perMetre * 4.0), seed + 3.7);
}
// A wave of `period` metres along `x`, fitted to whole periods across a tile of `across` metres.
float Wave(float x, float period, float across) { return sin(x * 6.2831853 * max(floor(across / period + 0.5), 1.0) / across); }
// 1 where the pattern of that period (metres) is resolved, falling to 0 where a texel covers it.
float Detail(vec2 uv, float period) {
  float w = max(length(dFdx(uv)), length(dFdy(uv)));
  return 1.0 - smoothstep(0.3 * period, 1.2 * period, w);
}
// A band of half width `halfWidth` around 0, smoothed over a texel.
float Band(float x, float halfWidth) {
  float w = fwidth(x) + 1e-4;
  return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}
// 1 inside [lo, hi], smoothed over a texel.
float Inside(float x, float lo, float hi) {
  float w = fwidth(x) + 1e-4;
  return smoothstep(lo - w, lo + w, x) * (1.0 - smoothstep(hi - w, hi + w, x));
}
// Boards of `board` metres with dark gaps and a grain along them.
vec4 Planks(vec2 uv, float board) {
  float gap = Band(fract(uv.y / board + 0.5) - 0.5, 0.05 * board / 0.2);
  float grain = Noise(uv, vec2(1.5, 40.0), 0.0);
  float tone = 0.85 + 0.3 * Hash(vec2(mod(floor(uv.y / board), floor(uTile.y / board + 0.5)), 3.0), 0.0);
  float detail = Detail(uv, board);
  return vec4(vec3(mix(0.95, tone * (0.88 + 0.2 * grain) * (1.0 - 0.55 * gap), detail)), 0.02);
}

vec4 Tile(vec2 p) {
#if TILE == 0
  // Grass blades around the patches' tone.
  float blades = Noise(p, vec2(6.0), 0.0);
  return vec4(vec3(1.0 + 0.27 * (blades - 0.5) * Detail(p, 0.4)), 0.0);
#elif TILE == 1
  // Grass patches, some dry.
  vec3 dry = mix(vec3(1.0), vec3(1.35, 1.1, 0.55), smoothstep(0.55, 0.8, Fbm(p, 0.025, 3.0)));
  return vec4(dry * (0.7 + 0.45 * Fbm(p, 0.08, 0.0)), 0.0);
#elif TILE == 2
  // Sand ripples some 2.7 m apart, bent by a slow noise (whole waves across the square tile).
  float ripple = sin(6.2831853 * (6.0 * p.x + 2.0 * p.y) / uTile.x + Fbm(p, 0.2, 0.0) * 7.0);
  return vec4(vec3(1.0 + 0.12 * ripple * Detail(p, 2.5)), 0.0);
#elif TILE == 3
  return vec4(vec3(0.85 + 0.3 * Fbm(p, 0.05, 0.0)), 0.0);
#elif TILE == 4
  float crust = Noise(p, vec2(3.0), 0.0);
  return vec4(vec3(1.0 + 0.095 * (crust - 0.5) * Detail(p, 0.5)), 0.15);
#elif TILE == 5
  return vec4(vec3(0.84 + 0.16 * Fbm(p, 0.06, 0.0)) * vec3(0.97, 0.99, 1.03), 0.15);
#elif TILE == 6
  float grain = Noise(p, vec2(9.0), 0.0);
  return vec4(vec3(1.0 + 0.33 * (grain - 0.5) * Detail(p, 0.2)), 0.05);
#elif TILE == 7
  return vec4(vec3(0.72 + 0.4 * Fbm(p, 0.12, 0.0)), 0.05);
#elif TILE == 8
  // Concrete slabs of 3 m with joints and stains.
  float joint = max(Band(fract(p.x / 3.0 + 0.5) - 0.5, 0.006), Band(fract(p.y / 3.0 + 0.5) - 0.5, 0.006)) * Detail(p, 0.4);
  float stains = Fbm(p, 0.3, 0.0);
  return vec4(vec3((0.82 + 0.3 * stains) * (1.0 - 0.35 * joint)), 0.03);
#elif TILE == 9
  // Floors of 3.2 m, bays of 3 m: a window in each, its glass dark with a glint
  // of the sky, some lit from inside; a slab line between floors.
  vec2 cell = vec2(p.x / 3.0, p.y / 3.2);
  vec2 f = fract(cell);
  float detail = Detail(p, 1.5);
  float window = Inside(f.x, 0.22, 0.78) * Inside(f.y, 0.3, 0.82);
  float frame = Inside(f.x, 0.19, 0.81) * Inside(f.y, 0.27, 0.85) - window;
  float slab = Band(fract(cell.y + 0.5) - 0.5, 0.03);
  float lit = step(0.82, Hash(mod(floor(cell), floor(uTile / vec2(3.0, 3.2) + 0.5)), 0.0));
  vec3 glass = mix(vec3(0.05, 0.07, 0.1), vec3(0.22, 0.27, 0.34), f.y) * 2.2;
  glass = mix(glass, vec3(2.6, 2.1, 1.4), lit * 0.5);
  vec3 wall = vec3(0.9 + 0.2 * Fbm(p, 0.4, 0.0)) * (1.0 - 0.25 * slab);
  vec3 c = wall * (1.0 - window - frame) + glass * window + vec3(1.35) * frame;
  return vec4(mix(vec3(0.95), c, detail), 0.35 * window * detail);
#elif TILE == 10
  // Bricks of 0.23 x 0.075 m in bond, each of its own tone, in light mortar.
  float row = floor(p.y / 0.075);
  float along = p.x / 0.23 + 0.5 * mod(row, 2.0);
  float mortar = max(Band(fract(along + 0.5) - 0.5, 0.05), Band(fract(p.y / 0.075 + 0.5) - 0.5, 0.09));
  float tint = 0.8 + 0.4 * Hash(mod(vec2(floor(along), row), floor(uTile / vec2(0.23, 0.075) + 0.5)), 0.0);
  vec3 brick = vec3(tint) * (1.0 - mortar) + vec3(1.7, 1.6, 1.5) * mortar;
  return vec4(mix(vec3(1.0), brick, Detail(p, 0.15)), 0.0);
#elif TILE == 11
  // Corrugated steel: ribs of 0.3 m across the face (the rails are the mesh shader's).
  float rib = 0.5 + 0.5 * Wave(p.x, 0.3, uTile.x);
  return vec4(vec3(mix(0.9, 0.72 + 0.3 * smoothstep(0.2, 0.8, rib), Detail(p, 0.3))), 0.25);
#elif TILE == 12
  return Planks(p, 0.2);
#elif TILE == 13
  return Planks(p, 0.18);
#elif TILE == 14
  // Brushed metal in panels of 1.2 m.
  float brushed = mix(0.5, Noise(p, vec2(40.0, 1.5), 0.0), Detail(p, 0.05));
  float panels = Band(fract(p.y / 1.2 + 0.5) - 0.5, 0.01) * Detail(p, 0.3);
  return vec4(vec3((0.85 + 0.3 * brushed) * (1.0 - 0.4 * panels)), 0.6);
#else
  return vec4(1.0, 1.0, 1.0, 0.0);
#endif
}

void main() {
  vec4 t = Tile(vUv * uTile);
  oColor = vec4(clamp(t.rgb * 0.5, 0.0, 1.0), t.a);
}
)";

}  // namespace

// The enum's order is part of the shader: Facade is 9 and so draws the TILE == 9 branch, and a
// tile inserted in the middle shifts the numbers of those after it, so the #elif chain must move
// with it. A number without a branch, such as Count, draws a constant factor of 1 with no
// shininess. Factors are stored halved, so that 1 becomes 0.5 and brick mortar's 1.7 becomes 0.85;
// a sampler has to double them, and anything above 2 is cut off by the clamp.
std::string SurfaceTileFragmentSource(SurfaceTile tile) {
  // The order matters: GLSL wants #version ahead of all other code, and TILE must be defined
  // before the body's #if reads it. Starting from a std::string makes the + signs join text, as
  // two plain literals cannot be added. In the body, Noise wraps its lattice with mod so the last
  // cell blends into the first. A 64 m patch at 0.025 cells a metre asks for 1.6 cells and gets 2,
  // and Fbm's finer octaves ask for 3.2 and 6.4 and get 3 and 6. Any new pattern that hashes a
  // cell number must wrap it likewise, as the bricks do at 8 across and 24 up.
  return std::string("#version 330 core\n#define TILE ") + std::to_string(static_cast<int>(tile)) +
         "\nprecision highp float;\n" + kTileFunctions;
}

}  // namespace frontend
