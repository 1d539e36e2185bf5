/*
 * Holds the GLSL 3.30 core text of the shaders for lit and flat meshes, shadow casters,
 * full-screen picture passes, the sky, particles and lines; nothing is compiled here. Most sources
 * are fixed strings, while the lit mesh fragment shader is put together per MeshShading, so the
 * preprocessor drops lights, shadows and fog that a variant does not use. The fog text is pasted
 * into both the mesh and the particle fragment shader and also declares uCameraPosition, which the
 * mesh shader needs for its highlights too. Vertex outputs meet fragment inputs by name and type,
 * so both halves of a pair have to change together. Attribute locations are fixed in the text, and
 * the vertex array setup has to agree with them.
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
#ifdef NO_FOG
  return surface;
#endif
  if (uFog == 0) return surface;
  float visible = exp(-uFogDensity * distance(world, uCameraPosition));
  return mix(uFogColor, surface, visible);
}
)";

// Surface patterns, sampled from their baked tiles (surface_textures.h): the
// pattern's factor over the material's linear colour (rgb) and a shininess
// (a). What depends on an object's size (a facade's floors, a container's
// rails, a crate's border, a road's lines) is laid over the tile here.
const char* kSurfaceFunctions = R"(
uniform sampler2D uTile;
uniform vec2 uTileMetres;
uniform sampler2D uSecondTile;
uniform vec2 uSecondTileMetres;
vec4 First(vec2 p) {
  vec4 t = texture(uTile, p / uTileMetres);
  return vec4(t.rgb * 2.0, t.a);
}
vec4 Second(vec2 p) {
  vec4 t = texture(uSecondTile, p / uSecondTileMetres);
  return vec4(t.rgb * 2.0, t.a);
}
// A ground pattern: the fine tile over the slow one.
vec4 Ground(vec2 p) {
  vec4 detail = First(p);
  return vec4(detail.rgb * Second(p).rgb, detail.a);
}
// A band of half width `halfWidth` (metres) around 0, smoothed over a pixel.
float Band(float x, float halfWidth) {
  float w = fwidth(x) + 1e-4;
  return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}
// Windows on the floors a face of that height holds, a plain wall below the first and above the last.
vec4 Facade(vec2 uv, float height, float faceWidth) {
  float floors = floor(height / 3.2);
  float inBuilding = step(0.5, uv.y) * step(uv.y, floors * 3.2) * step(0.6, faceWidth);
  // Buildings of other sizes show other windows lit.
  vec4 windows = First(uv + vec2(3.0 * floor(faceWidth / 3.0), 3.2 * floors));
  return mix(vec4(0.95, 0.95, 0.95, 0.0), windows, inBuilding);
}
// Corrugated steel with rails top and bottom.
vec4 Container(float across, float up, float height) {
  float rail = max(step(up, 0.18), step(height - 0.18, up));
  vec4 ribs = First(vec2(across, up));
  return vec4(mix(ribs.rgb, vec3(0.7), rail), ribs.a);
}
// A crate: planks framed by a lighter border of boards at its edges.
vec4 Crate(vec2 uv, vec2 halfSize) {
  vec2 edge = halfSize - abs(uv);
  float inner = min(edge.x, edge.y);
  float w = fwidth(inner) + 1e-4;
  float border = 1.0 - smoothstep(0.09 - w, 0.09 + w, inner);
  vec4 planks = First(uv + halfSize);
  return vec4(planks.rgb * mix(1.0, 1.2, border), planks.a);
}
// Asphalt with a dashed centre line and solid edge lines along its long side.
vec4 Road(vec2 p, float along, float across, float halfWidth, bool top) {
  vec4 base = Ground(p);
  if (!top) return base;
  float dash = Band(across, 0.08) * step(fract(along / 6.0), 0.5);
  float edge = Band(abs(across) - (halfWidth - 0.35), 0.08) * step(2.5, halfWidth);
  // Faded out where a pixel spans the lines, so they do not shimmer in the distance.
  float resolved = 1.0 - smoothstep(0.075, 0.3, fwidth(across));
  return vec4(mix(base.rgb, vec3(5.0), max(dash, edge) * resolved), base.a);
}
)";

}  // namespace

// A matrix attribute takes one location per column: iModel fills 2 to 5 and iNormal 6 to 8, which
// is why iColor starts at 9. The order follows MeshInstance, 33 floats per instance. vLinear
// squares the display colour as a cheap step to linear light (0.5 becomes 0.25), and the square
// root in ToneCurve goes back; negatives are cut to 0 first, as squaring would turn them bright.
// vScale is the length of each model column, so vLocal is in metres along the object's own axes: a
// vertex at 0.5 on an axis scaled by 4 gives 2.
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

// Two equal MeshShading values give the same text, so a built program can be kept and found again
// by that key. Light 0 is the one that SunVisibility dims, so the shadow map has to belong to the
// first directional light. The uniform arrays hold 4 directional and 8 point lights, and the tests
// in main stop there, so a higher count adds no more. Surface 0 and numbers above 12 give a plain
// factor of 1 with no shininess. Instances whose first parameter is 0 skip lighting and the tone
// curve: their colour is taken as a display value and just fogged.
std::string MeshFragmentSource(const MeshShading& shading) {
  // The version line has to come first, and the defines before the pasted functions, because
  // Fogged tests NO_FOG. The raw text opens with a line break, which ends the last define. Some
  // numbers from the body: a 10 m facade holds floor(10 / 3.2) = 3 floors, so windows run from 0.5
  // m to 9.6 m and the rest is plain wall. A point light at half its range keeps (1 - 0.25)
  // squared, about 0.56 of its strength, and reaches 0 at the range. The shadow lookup moves out
  // along the normal by 0.6 texels facing the sun and 2.1 at grazing angles, which keeps a surface
  // from shadowing itself.
  return std::string("#version 330 core\n#define SURFACE ") + std::to_string(shading.surface) + "\n#define DIRECTIONAL_LIGHTS " +
         std::to_string(shading.directionalLights) + "\n#define POINT_LIGHTS " + std::to_string(shading.pointLights) +
         "\n#define SHADOWS " + (shading.shadows ? "1" : "0") + (shading.fog ? "" : "\n#define NO_FOG") + R"(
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
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform vec3 uPointPosition[8];
uniform vec4 uPointColor[8];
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
#if SURFACE >= 1 && SURFACE <= 4
  return Ground(ground);
#elif SURFACE == 5
  return First(top ? ground : vec2(uv.x, up));
#elif SURFACE == 6
  return top ? Second(uv) : Facade(vec2(uv.x + 0.5 * size.x, up), size.y, size.x);
#elif SURFACE == 7
  return First(vec2(uv.x, up));
#elif SURFACE == 8
  if (mesh == 3) return Container(up, uv.x, size.y);  // a barrel: hoops around it
  return Container(uv.x, top ? uv.y + 0.5 * size.y : up, size.y);
#elif SURFACE == 9
  return Crate(uv, 0.5 * size);
#elif SURFACE == 10
  return First(vec2(uv.x, up));
#elif SURFACE == 11
  return First(vec2(uv.x, up));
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
#if SHADOWS == 0
  return 1.0;
#else
  float slope = 1.0 - max(dot(n, toSun), 0.0);
  vec4 s = uShadowMatrix * vec4(vWorld + n * (uShadowTexel * (0.6 + 1.5 * slope)), 1.0);
  vec3 p = s.xyz / s.w;
  // One filtered comparison softens the edge over a texel; more taps cost much in software.
  float lit = texture(uShadowMap, p);
  // Fading out towards the map's border, so its end is not a line on the ground, and lit outside it
  // and beyond its far side; worked out without branches, which a software rasteriser runs both ways.
  vec2 border = min(p.xy, 1.0 - p.xy);
  float inside = smoothstep(0.0, 0.05, min(border.x, border.y)) * (1.0 - step(1.0, p.z));
  return mix(1.0, lit, inside);
#endif
}

vec3 ToneCurve(vec3 x) {
  x *= uExposure;
  vec3 mapped = clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  return sqrt(mapped);
}

// One directional light's diffuse light and highlight, `visibility` of it reaching the point.
void AddDirectional(vec3 direction, vec3 lightColor, float visibility, vec3 n, vec3 toEye, float shininess,
                    inout vec3 light, inout vec3 shine) {
  vec3 toLight = -direction;
  float facing = max(dot(n, toLight), 0.0) * visibility;
  light += lightColor * facing;
#if SURFACE != 0
  // The 48th power by squaring: pow costs much more in software.
  float h2 = max(dot(n, normalize(toLight + toEye)), 0.0);
  h2 *= h2;
  float h4 = h2 * h2;
  float h16 = h4 * h4;
  h16 *= h16;
  shine += lightColor * facing * (h16 * h16 * h16) * shininess;
#endif
}
void AddPoint(vec3 position, vec4 colorAndRange, vec3 n, inout vec3 light) {
  vec3 d = position - vWorld;
  float x = length(d) / max(colorAndRange.w, 1e-3);
  float falloff = clamp(1.0 - x * x, 0.0, 1.0);
  light += colorAndRange.rgb * (falloff * falloff * max(dot(n, normalize(d)), 0.0));
}

// The program is built for its count of lights and with or without the shadow
// map, and adds each light at a fixed index: a software rasteriser runs the
// code behind a test or a loop even where no pixel needs it.
#define DIRECTIONAL(k, visibility) AddDirectional(uLightDirection[k], uLightColor[k], visibility, n, toEye, pattern.a, light, shine);
#define POINT(k) AddPoint(uPointPosition[k], uPointColor[k], n, light);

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
#if DIRECTIONAL_LIGHTS > 0
    DIRECTIONAL(0, SunVisibility(n, -uLightDirection[0]))
#endif
#if DIRECTIONAL_LIGHTS > 1
    DIRECTIONAL(1, 1.0)
#endif
#if DIRECTIONAL_LIGHTS > 2
    DIRECTIONAL(2, 1.0)
#endif
#if DIRECTIONAL_LIGHTS > 3
    DIRECTIONAL(3, 1.0)
#endif
#if POINT_LIGHTS > 0
    POINT(0)
#endif
#if POINT_LIGHTS > 1
    POINT(1)
#endif
#if POINT_LIGHTS > 2
    POINT(2)
#endif
#if POINT_LIGHTS > 3
    POINT(3)
#endif
#if POINT_LIGHTS > 4
    POINT(4)
#endif
#if POINT_LIGHTS > 5
    POINT(5)
#endif
#if POINT_LIGHTS > 6
    POINT(6)
#endif
#if POINT_LIGHTS > 7
    POINT(7)
#endif
    color = ToneCurve(albedo * light + shine);
  }
  oColor = vec4(Fogged(color, vWorld), vColor.a);
})";
}

// Takes the flat vColor that kMeshVertexSource writes; the other outputs of that shader may stay
// unread. The colour goes out as it came in, with no light, tone curve or fog, so it is treated as
// a display value, just as an unlit mesh's colour is in the lit program.
const char* const kFlatFragmentSource = R"(#version 330 core
precision highp float;
flat in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; })";

// Uses locations 0 and 2 with the same meaning as in kMeshVertexSource, so the same vertex arrays
// can feed both; normals, colours and parameters are simply not read. The brackets make it two
// matrix-by-vector products per vertex instead of a full matrix product. The output is ordinary
// clip space from -1 to 1, whereas SunVisibility reads the map at 0 to 1 straight from
// uShadowMatrix. That matrix therefore has to include the halving and shift as well: a caster at
// clip 0 is looked up at 0.5.
const char* const kShadowVertexSource = R"(#version 330 core
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); })";

// The body is empty because the depth test hardware writes the depth by itself, and depth is what
// the lit shader compares against. No colour output is declared, so the pass has nothing
// meaningful to put in a colour buffer. Adding a discard or a depth write here would also cost the
// early depth test.
const char* const kShadowFragmentSource = R"(#version 330 core
precision highp float;
void main() {})";

// Makes one triangle from the vertex number alone: vertices 0, 1 and 2 land at (-1, -1), (3, -1)
// and (-1, 3), which covers the screen without a diagonal seam, and vUv runs from 0 to 1 over the
// visible part. Draw three vertices starting at 0; the core profile still wants a vertex array
// bound, even an empty one. Its depth is in the middle of the range, so with the depth test on,
// nearer geometry would cut holes in the pass. The sky's own vertex shader sits at depth 1
// instead, and needs a depth test that lets equal values pass over a cleared buffer.
const char* const kFullScreenVertexSource = R"(#version 330 core
precision highp float;
out vec2 vUv;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

// Smooths the picture's hard edges in one pass at the picture's own
// resolution, in place of multisampling: where the brightness of a pixel's four diagonal neighbours
// differs a lot, the edge runs across the steepest change, and the pixel is
// blended with two samples taken along the edge, kept within the
// neighbourhood's brightness. No branches: a software rasteriser runs both
// sides of one anyway, so the flat pixels take the same seven reads (the four
// neighbours' unfiltered).
const char* const kEdgeSmoothingFragmentSource = R"(#version 330 core
precision highp float;
in vec2 vUv;
uniform sampler2D uPicture;
uniform vec2 uTexel;
out vec4 fragColor;
float Brightness(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return textureLod(uPicture, vUv + offset * uTexel, 0.0).rgb; }
// A neighbour's brightness, read unfiltered (cheaper in software) from the picture's nearest pixel.
float Near(ivec2 pixel, ivec2 offset) {
  ivec2 last = ivec2(1.0 / uTexel) - 1;
  return Brightness(texelFetch(uPicture, clamp(pixel + offset, ivec2(0), last), 0).rgb);
}
void main() {
  vec3 centre = At(vec2(0.0));
  ivec2 pixel = ivec2(vUv / uTexel);
  float nw = Near(pixel, ivec2(-1, -1)), ne = Near(pixel, ivec2(1, -1));
  float sw = Near(pixel, ivec2(-1, 1)), se = Near(pixel, ivec2(1, 1));
  float m = Brightness(centre);
  float lowest = min(m, min(min(nw, ne), min(sw, se)));
  float highest = max(m, max(max(nw, ne), max(sw, se)));
  vec2 across = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float damping = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  vec2 along = clamp(across / (min(abs(across.x), abs(across.y)) + damping), -4.0, 4.0);
  vec3 blended = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
  // Only where the neighbourhood's contrast marks an edge, and never past its brightness.
  float edge = step(max(0.04, highest * 0.12), highest - lowest);
  float b = Brightness(blended);
  edge *= step(lowest, b) * step(b, highest);
  fragColor = vec4(mix(centre, blended, edge), 1.0);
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

// All three attributes belong to the particle, so they have to advance once per instance, in the
// order of ParticleInstance. The corner comes from the vertex number: 0 to 3 give (-1, -1), (1,
// -1), (-1, 1) and (1, 1), the order of a four-vertex triangle strip. iSize is the full width: at
// 0.2 each corner lies 0.1 from the centre along both camera axes. That holds as long as
// uCameraRight and uCameraUp have unit length; longer vectors would enlarge the particles.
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

// A std::string because it is joined at start-up, unlike the literal pointers around it, so static
// initialisers in other source files cannot count on it being filled yet. The quad is cut to a
// disc at radius 1; opacity is full up to 0.6 and falls to 0 at the rim, with half left at 0.8.
// Fog changes the colour and leaves the alpha alone, so the soft rim needs blending turned on.
// NO_FOG is not defined here, so uFog has to be set to switch the fog on or off.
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

// Positions are already in world space, so there is no model matrix. Both attributes are per
// vertex and match LineVertex, three floats and then four. As vColor is not flat, a line whose
// ends differ in colour blends from one to the other.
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

// Differs from kFlatFragmentSource in its smooth vColor input, which has to match the smooth
// output of kLineVertexSource, so neither can stand in for the other. Lines get no fog and no tone
// curve and keep their given colour at any distance; their alpha has an effect only while blending
// is on.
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
