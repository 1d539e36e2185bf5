/*
 * Holds the GLSL text that the renderer's programs are built from: lit meshes, shadow depth, sky,
 * particles, debug lines and the passes over the whole picture. The fog and pattern snippets are
 * no shaders by themselves; string joining pastes them ahead of the main() that calls them, and
 * each program that includes the fog text has its own copy of the fog uniforms to set. Within a
 * program the stages are tied together by the names and types of their in and out variables, and
 * attribute locations are fixed numbers that the vertex array setup has to match.
 */
#include "frontend/scene_shaders.h"

#include <string>

namespace frontend {
namespace {

// Exponential fog, applied to display values so that far surfaces meet the
// fog colour the sky's horizon is drawn in.
const char* kFogFunction = R"(
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
vec3 Fogged(vec3 surface, vec3 world) {
  if (uFog == 0) return surface;
  float visible = exp(-uFogDensity * distance(world, uCameraPosition));
  return mix(uFogColor, surface, visible);
}
)";

// Surface patterns. Each returns the pattern's factor over the material's
// linear colour (rgb) and a shininess (a). Patterns fade to their mean where a
// pixel spans more than a period, so they do not shimmer in the distance.
const char* kSurfaceFunctions = R"(
float Hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}
float Noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float Fbm(vec2 p) { return 0.5 * Noise(p) + 0.3 * Noise(p * 2.03 + 7.1) + 0.2 * Noise(p * 4.01 + 3.7); }
// 1 where the pattern of that period (metres) is resolved, falling to 0 where a pixel covers it.
float Detail(vec2 uv, float period) {
  float w = max(length(dFdx(uv)), length(dFdy(uv)));
  return 1.0 - smoothstep(0.3 * period, 1.2 * period, w);
}
// A band of half width `halfWidth` (metres) around 0, smoothed over a pixel.
float Band(float x, float halfWidth) {
  float w = fwidth(x) + 1e-4;
  return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}
// 1 inside [lo, hi], smoothed over a pixel.
float Inside(float x, float lo, float hi) {
  float w = fwidth(x) + 1e-4;
  return smoothstep(lo - w, lo + w, x) * (1.0 - smoothstep(hi - w, hi + w, x));
}

vec4 Grass(vec2 p) {
  float patches = Fbm(p * 0.08);
  float blades = mix(0.5, Noise(p * 6.0), Detail(p, 0.4));
  vec3 dry = mix(vec3(1.0), vec3(1.35, 1.1, 0.55), smoothstep(0.55, 0.8, Fbm(p * 0.025 + 3.0)));
  return vec4(dry * (0.7 + 0.45 * patches + 0.25 * (blades - 0.5)), 0.0);
}
vec4 Sand(vec2 p) {
  float ripple = sin(p.x * 2.2 + p.y * 0.6 + Fbm(p * 0.2) * 7.0) * Detail(p, 2.5);
  return vec4(vec3(0.85 + 0.3 * Fbm(p * 0.05) + 0.1 * ripple), 0.0);
}
vec4 Snow(vec2 p) {
  float drift = Fbm(p * 0.06);
  float crust = mix(0.5, Noise(p * 3.0), Detail(p, 0.5));
  return vec4(vec3(0.84 + 0.16 * drift + 0.08 * (crust - 0.5)) * vec3(0.97, 0.99, 1.03), 0.15);
}
vec4 Asphalt(vec2 p) {
  float grain = mix(0.5, Noise(p * 9.0), Detail(p, 0.2));
  float wear = Fbm(p * 0.12);
  return vec4(vec3(0.72 + 0.4 * wear + 0.3 * (grain - 0.5)), 0.05);
}
vec4 Concrete(vec2 uv) {
  float joint = max(Band(fract(uv.x / 3.0 + 0.5) - 0.5, 0.006), Band(fract(uv.y / 3.0 + 0.5) - 0.5, 0.006)) * Detail(uv, 0.4);
  float stains = Fbm(uv * 0.3);
  return vec4(vec3((0.82 + 0.3 * stains) * (1.0 - 0.35 * joint)), 0.03);
}
vec4 Brick(vec2 uv) {
  float row = floor(uv.y / 0.075);
  float along = uv.x / 0.23 + 0.5 * mod(row, 2.0);
  float mortar = max(Band(fract(along + 0.5) - 0.5, 0.05), Band(fract(uv.y / 0.075 + 0.5) - 0.5, 0.09));
  float tint = 0.8 + 0.4 * Hash(vec2(floor(along), row));
  float detail = Detail(uv, 0.15);
  vec3 brick = vec3(tint) * (1.0 - mortar) + vec3(1.7, 1.6, 1.5) * mortar;
  return vec4(mix(vec3(1.0), brick, detail), 0.0);
}
// Floors of 3.2 m, bays of 3 m: a window in each, its glass dark with a glint
// of the sky, some lit from inside; a slab line between floors.
vec4 Facade(vec2 uv, float height, float faceWidth) {
  vec2 cell = vec2(uv.x / 3.0, uv.y / 3.2);
  vec2 f = fract(cell);
  float bays = max(floor(faceWidth / 3.0), 1.0);
  float floors = floor(height / 3.2);
  float detail = Detail(uv, 1.5);
  float inBuilding = step(0.5, uv.y) * step(uv.y, floors * 3.2) * step(0.6, faceWidth);
  float window = Inside(f.x, 0.22, 0.78) * Inside(f.y, 0.3, 0.82) * inBuilding;
  float frame = Inside(f.x, 0.19, 0.81) * Inside(f.y, 0.27, 0.85) * inBuilding - window;
  float slab = Band(fract(cell.y + 0.5) - 0.5, 0.03) * step(0.5, uv.y);
  float lit = step(0.82, Hash(floor(cell) + vec2(bays, floors)));
  vec3 glass = mix(vec3(0.05, 0.07, 0.1), vec3(0.22, 0.27, 0.34), f.y) * 2.2;
  glass = mix(glass, vec3(2.6, 2.1, 1.4), lit * 0.5);
  vec3 wall = vec3(0.9 + 0.2 * Fbm(uv * 0.4)) * (1.0 - 0.25 * slab);
  vec3 c = wall * (1.0 - window - frame) + glass * window + vec3(1.35) * frame;
  return vec4(mix(vec3(0.95), c, detail), 0.35 * window * detail);
}
// Corrugated steel: ribs across the face, rails top and bottom.
vec4 Container(float across, float up, float height) {
  float rib = 0.5 + 0.5 * sin(across * 6.2831853 / 0.3);
  float rail = max(step(up, 0.18), step(height - 0.18, up));
  float detail = Detail(vec2(across, up), 0.3);
  float shade = mix(0.9, 0.72 + 0.3 * smoothstep(0.2, 0.8, rib), detail);
  return vec4(vec3(mix(shade, 0.7, rail)), 0.25);
}
// Boards of 0.2 m with dark gaps and a grain along them.
vec4 Planks(vec2 uv, float board) {
  float gap = Band(fract(uv.y / board + 0.5) - 0.5, 0.05 * board / 0.2);
  float grain = Noise(vec2(uv.x * 1.5, uv.y * 40.0));
  float tone = 0.85 + 0.3 * Hash(vec2(floor(uv.y / board), 3.0));
  float detail = Detail(uv, board);
  return vec4(vec3(mix(0.95, tone * (0.88 + 0.2 * grain) * (1.0 - 0.55 * gap), detail)), 0.02);
}
// A crate: planks framed by a border of boards at its edges.
vec4 Crate(vec2 uv, vec2 halfSize) {
  vec2 edge = halfSize - abs(uv);
  float border = 1.0 - Inside(min(edge.x, edge.y), 0.09, 1e4);
  vec4 planks = Planks(uv + halfSize, 0.2);
  return vec4(planks.rgb * mix(1.0, 1.2, border), 0.02);
}
vec4 Metal(vec2 uv) {
  float brushed = mix(0.5, Noise(vec2(uv.x * 40.0, uv.y * 1.5)), Detail(uv, 0.05));
  float panels = Band(fract(uv.y / 1.2 + 0.5) - 0.5, 0.01) * Detail(uv, 0.3);
  return vec4(vec3((0.85 + 0.3 * brushed) * (1.0 - 0.4 * panels)), 0.6);
}
// Asphalt with a dashed centre line and solid edge lines along its long side.
vec4 Road(vec2 p, float along, float across, float halfWidth, bool top) {
  vec4 base = Asphalt(p);
  if (!top) return base;
  float dash = Band(across, 0.08) * Inside(fract(along / 6.0), 0.0, 0.5);
  float edge = Band(abs(across) - (halfWidth - 0.35), 0.08) * step(2.5, halfWidth);
  float paint = max(dash, edge) * Detail(vec2(along, across), 0.25);
  return vec4(mix(base.rgb, vec3(5.0), paint), base.a);
}
)";

}  // namespace

// Locations 0 and 1 describe the mesh's vertices and the rest the instance, in the order of
// MeshInstance: the mat4 takes slots 2 to 5, the mat3 slots 6 to 8, then colour at 9 and params at
// 10. Colour is clamped before it is squared, as a negative component would otherwise turn
// positive; 0.5 becomes 0.25. vScale is read from the lengths of the model matrix's columns, so
// vLocal comes out in metres: a vertex at x 0.5 on an object scaled by 4 gets 2.0. vNormal keeps
// whatever length iNormal gives it, and the fragment shader normalises it for lighting.
const char* const kMeshVertexSource = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in mat3 iNormal;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
flat out vec3 vScale;
flat out vec4 vColor;
flat out vec3 vLinear;
flat out vec4 vParams;
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vLinear = max(iColor.rgb, vec3(0.0));
  vLinear *= vLinear;
  vScale = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
  vLocal = aPosition * vScale;
  vLocalNormal = aNormal;
  vWorld = world.xyz;
  vNormal = iNormal * aNormal;
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * world;
})";

// The pattern is chosen by the preprocessor, not by a uniform. Values 1 to 12 have one; 0 and any
// other value give plain white with no shine, and 0 also leaves out the highlight code. The array
// sizes 4 and 8 in the text are literals that have to follow kMaxDirectionalLights and
// kMaxPointLights, so raising a limit means editing both places. As an example of a pattern's
// arithmetic, a facade 10 m high holds floor(10 / 3.2) = 3 floors, so its windows stop at 9.6 m
// and bare wall fills the rest.
std::string MeshFragmentSource(int surface) {
  // The version line has to stay first, and the next piece opens with a line break that ends the
  // define. Only light 0 is dimmed by the shadow map, so the light that casts it must be first in
  // the arrays. The shadow lookup is pushed out along the normal, from 0.6 texels facing the sun
  // to 2.1 edge-on, to keep surfaces from shadowing themselves. A point light at half its range
  // keeps (1 - 0.25) squared, about 0.56, and reaches zero at its range. ToneCurve's square root
  // undoes the squaring of the material colour; unlit meshes skip both and are only fogged.
  return std::string(R"(#version 330 core
#define SURFACE )") + std::to_string(surface) + R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec3 vScale;
flat in vec4 vColor;
flat in vec3 vLinear;
flat in vec4 vParams;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec4 uPointColor[8];
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowTexel;
uniform float uExposure;
out vec4 oColor;
)" + kFogFunction + kSurfaceFunctions + R"(
// The face's own coordinates in metres: along it, up it, and the face's width and height.
void FaceFrame(out vec2 uv, out vec2 size) {
  vec3 n = abs(vLocalNormal);
  if (n.y > 0.7) {
    uv = vLocal.xz;
    size = vScale.xz;
  } else if (n.x > n.z) {
    uv = vec2(vLocal.z, vLocal.y);
    size = vScale.zy;
  } else {
    uv = vLocal.xy;
    size = vScale.xy;
  }
}

vec4 Pattern(int mesh) {
#if SURFACE == 0
  return vec4(1.0, 1.0, 1.0, 0.0);
#else
  // Ground patterns run in world space across neighbouring objects, on the plane the face lies closest to.
  vec3 wn = abs(vNormal);
  vec2 ground = wn.y > 0.7 ? vWorld.xz : (wn.x > wn.z ? vWorld.zy : vWorld.xy);
  vec2 uv;
  vec2 size;
  FaceFrame(uv, size);
  bool top = vLocalNormal.y > 0.7;
  // Up the face from its bottom edge (boxes and cylinders are centred on their object).
  float up = uv.y + 0.5 * size.y;
  if (mesh == 3 && !top && vLocalNormal.y > -0.7) {  // a cylinder's side: around it, and up it
    uv = vec2(atan(vLocal.z, vLocal.x) * 0.25 * (vScale.x + vScale.z), vLocal.y);
    size = vec2(3.14159 * vScale.x, vScale.y * 2.0);
    up = vLocal.y + vScale.y;
  }
#if SURFACE == 1
  return Grass(ground);
#elif SURFACE == 2
  return Sand(ground);
#elif SURFACE == 3
  return Snow(ground);
#elif SURFACE == 4
  return Asphalt(ground);
#elif SURFACE == 5
  return Concrete(top ? ground : vec2(uv.x, up));
#elif SURFACE == 6
  return top ? Concrete(uv) : Facade(vec2(uv.x + 0.5 * size.x, up), size.y, size.x);
#elif SURFACE == 7
  return Brick(vec2(uv.x, up));
#elif SURFACE == 8
  if (mesh == 3) return Container(up, uv.x, size.y);  // a barrel: hoops around it
  return Container(uv.x, top ? uv.y + 0.5 * size.y : up, size.y);
#elif SURFACE == 9
  return Crate(uv, 0.5 * size);
#elif SURFACE == 10
  return Planks(vec2(uv.x, up), 0.18);
#elif SURFACE == 11
  return Metal(vec2(uv.x, up));
#elif SURFACE == 12
  bool alongX = vScale.x >= vScale.z;
  float along = alongX ? vLocal.x : vLocal.z;
  float across = alongX ? vLocal.z : vLocal.x;
  return Road(ground, along, across, 0.5 * (alongX ? vScale.z : vScale.x), top);
#else
  return vec4(1.0, 1.0, 1.0, 0.0);
#endif
#endif
}

// Share of the sun that reaches this point: 1 outside the shadow map, soft at shadow edges.
float SunVisibility(vec3 n, vec3 toSun) {
  if (uShadows == 0) return 1.0;
  float slope = 1.0 - max(dot(n, toSun), 0.0);
  vec4 s = uShadowMatrix * vec4(vWorld + n * (uShadowTexel * (0.6 + 1.5 * slope)), 1.0);
  vec3 p = s.xyz / s.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One filtered comparison softens the edge over a texel; more taps cost much in software.
  float lit = texture(uShadowMap, p);
  // Fade out towards the map's border so its end is not a line on the ground.
  vec2 border = min(p.xy, 1.0 - p.xy);
  return mix(1.0, lit, smoothstep(0.0, 0.05, min(border.x, border.y)));
}

vec3 ToneCurve(vec3 x) {
  x *= uExposure;
  vec3 mapped = clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  return sqrt(mapped);
}

void main() {
  vec3 color = vColor.rgb;
  if (vParams.x > 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing && int(vParams.z + 0.5) == 4) n = -n;  // a plane seen from below
    vec4 pattern = Pattern(int(vParams.z + 0.5));
    vec3 albedo = vLinear * pattern.rgb;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 light = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 shine = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 toLight = -uLightDirection[i];
      float facing = max(dot(n, toLight), 0.0);
      if (i == 0) facing *= SunVisibility(n, toLight);
      light += uLightColor[i] * facing;
#if SURFACE != 0
      // The 48th power by squaring: pow costs much more in software.
      float h2 = max(dot(n, normalize(toLight + toEye)), 0.0);
      h2 *= h2;
      float h4 = h2 * h2;
      float h16 = h4 * h4;
      h16 *= h16;
      float highlight = h16 * h16 * h16;
      shine += uLightColor[i] * facing * highlight * pattern.a;
#endif
    }
    for (int i = 0; i < uPointCount; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float x = length(d) / max(uPointColor[i].w, 1e-3);
      float falloff = clamp(1.0 - x * x, 0.0, 1.0);
      light += uPointColor[i].rgb * (falloff * falloff * max(dot(n, normalize(d)), 0.0));
    }
    color = ToneCurve(albedo * light + shine);
  }
  oColor = vec4(Fogged(color, vWorld), vColor.a);
})";
}

// Position and model matrix sit at the same locations as in kMeshVertexSource, so a vertex array
// laid out for the shaded meshes also works here, with the other attributes ignored. This matrix
// goes to clip space, while uShadowMatrix in the mesh shader has to land in the 0 to 1 range of
// the shadow texture; both must describe the same view from the light, or shadows shift away from
// their casters. A change to how kMeshVertexSource places a vertex has to be repeated here for the
// same reason.
const char* const kShadowVertexSource = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); })";

// The body is empty because the depth comes from the rasterised position and no colour is
// declared. Nothing is discarded either, so a mesh casts the shadow of its full outline whatever
// its alpha; keeping see-through meshes out is up to the pass that picks the casters.
const char* const kShadowFragmentSource = R"(#version 330 core
precision highp float;
void main() {})";

// Makes one triangle from gl_VertexID alone, so it is drawn as three vertices with no attributes,
// though a core context still needs a vertex array bound. IDs 0, 1 and 2 give the corners (0,0),
// (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3): the screen is the part left after
// clipping, and vUv runs from 0 to 1 across it. A single triangle has no diagonal where two halves
// would meet. Its depth lies mid-range, so a pass that leaves the depth test on could lose pixels
// to what was drawn before.
const char* const kFullScreenVertexSource = R"(#version 330 core
precision highp float;
out vec2 vUv;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

// Smooths the picture's hard edges in one pass, in place of multisampling:
// where the brightness of a pixel's four diagonal neighbours differs a lot, the
// edge runs across the steepest change, and the pixel is blended with samples
// taken along the edge (up to four pixels either way); where the wider blend
// would bring in a brightness from outside the neighbourhood, the narrower one
// is kept. Flat areas keep their pixel untouched after five reads.
const char* const kEdgeSmoothingFragmentSource = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return textureLod(uPicture, vUv + offset * uTexel, 0.0).rgb; }
void main() {
  vec3 centre = At(vec2(0.0));
  float nw = Brightness(At(vec2(-1.0, -1.0))), ne = Brightness(At(vec2(1.0, -1.0)));
  float sw = Brightness(At(vec2(-1.0, 1.0))), se = Brightness(At(vec2(1.0, 1.0)));
  float m = Brightness(centre);
  float lowest = min(m, min(min(nw, ne), min(sw, se)));
  float highest = max(m, max(max(nw, ne), max(sw, se)));
  if (highest - lowest < max(0.04, highest * 0.12)) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  vec2 across = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float damping = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  vec2 along = clamp(across / (min(abs(across.x), abs(across.y)) + damping), -4.0, 4.0);
  vec3 narrow = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
  vec3 wide = 0.5 * narrow + 0.25 * (At(along * -0.5) + At(along * 0.5));
  float w = Brightness(wide);
  fragColor = vec4(w < lowest || w > highest ? narrow : wide, 1.0);
})";

// The sky behind everything: a full-screen triangle at the far depth, drawn
// after the opaque meshes so that only the pixels they leave open are shaded.
// A view ray, scaled to unit length along the view, is linear across the
// screen, so it is worked out at the corners and interpolated.
const char* const kSkyVertexSource = R"(#version 330 core
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uForward;
out vec3 vRay;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vec2 ndc = corner * 2.0 - 1.0;
  vec4 near = uInverseViewProjection * vec4(ndc, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 ray = far.xyz / far.w - near.xyz / near.w;
  vRay = ray / dot(ray, uForward);
  gl_Position = vec4(ndc, 1.0, 1.0);
})";

// The sky gradient, with the sun's disc and a faint glow around it.
const char* const kSkyFragmentSource = R"(#version 330 core
precision highp float;
in vec3 vRay;
uniform vec3 uSky;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 oColor;
void main() {
  vec3 direction = normalize(vRay);
  // Towards the zenith above the horizon and towards the nadir below it: one power, as powers cost much in software.
  float away = 1.0 - pow(1.0 - min(abs(direction.y), 1.0), uExponent);
  vec3 sky = mix(uHorizon, direction.y > 0.0 ? uSky : uGround, away);
  float toward = max(dot(direction, uToSun), 0.0);
  float disc = smoothstep(0.9994, 0.9997, toward);
  // A glow within some 8 degrees of the sun, by a cube instead of a steep power.
  float around = max(toward - 0.99, 0.0) * 100.0;
  float glow = around * around * around * 0.35;
  sky += uSunColor * (disc + glow) * step(0.0, direction.y + 0.02);
  oColor = vec4(min(sky, vec3(1.0)), 1.0);
})";

// All three attributes belong to the particle, in the order of ParticleInstance, and must advance
// once per instance; the corner comes from gl_VertexID. IDs 0 to 3 give (-1,-1), (1,-1), (-1,1)
// and (1,1), the order of a four-vertex triangle strip. iSize is the full width, hence the half: a
// size of 0.4 puts the edges 0.2 from the centre. That holds only while uCameraRight and uCameraUp
// have unit length. vCorner stays in -1 to 1 whatever the size, which lets the fragment shader cut
// the disc without knowing it.
const char* const kParticleVertexSource = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 iPosition;
layout(location = 1) in float iSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1) * 2.0 - 1.0;
  vec3 world = iPosition + (uCameraRight * corner.x + uCameraUp * corner.y) * (iSize * 0.5);
  vCorner = corner;
  vWorld = world;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
})";

// This is a std::string because the fog text is joined in when the program starts, so another
// file's static initialiser must not read it: it might run first and find it not yet built. The
// square is cut to a disc by discarding beyond radius 1, which also keeps the corners from writing
// depth. Opacity is full up to 0.6 and then fades, reaching half at 0.8. Fog changes the colour
// and leaves alpha alone. Particle colours are used as display values, with no lighting or tone
// curve.
const std::string kParticleFragmentSource = std::string(R"(#version 330 core
precision highp float;
in vec2 vCorner;
in vec3 vWorld;
flat in vec4 vColor;
out vec4 oColor;
)") + kFogFunction + R"(
void main() {
  float r = length(vCorner);
  if (r > 1.0) discard;
  oColor = vec4(Fogged(vColor.rgb, vWorld), vColor.a * (1.0 - smoothstep(0.6, 1.0, r)));
})";

// Vertices are taken as world positions, as there is no model matrix; only the camera's
// view-projection is applied. The two attributes follow the order of LineVertex. vColor is not
// flat, unlike the mesh and particle colours, so a line whose ends differ in colour blends from
// one to the other.
const char* const kLineVertexSource = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 iPosition;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = iColor;
  gl_Position = uViewProjection * vec4(iPosition, 1.0);
})";

// The colour is written as given, with no fog, light or tone curve, so a line looks the same at
// any distance. Its alpha has an effect only if blending is on when the lines are drawn.
const char* const kLineFragmentSource = R"(#version 330 core
precision highp float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// The picture inside a centred circle of radius uRadius half-diagonals (1 reaches the corners), black outside,
// with a one-pixel soft edge.
const char* const kCircleFragmentSource = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uResolution;
uniform float uRadius;
out vec4 oColor;
void main() {
  vec2 fromCentre = gl_FragCoord.xy - uResolution * 0.5;
  float radius = uRadius * length(uResolution) * 0.5;
  float inside = clamp(radius - length(fromCentre) + 0.5, 0.0, 1.0);
  oColor = vec4(texture(uPicture, vUv).rgb * inside, 1.0);
})";

}  // namespace frontend
