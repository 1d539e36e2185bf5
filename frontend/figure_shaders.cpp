/*
 * Builds two vertex shaders from a shared skinning part and a main of their own. The instance
 * number selects a figure's block of texels, Skin blends its joint rows, and main applies them
 * before projecting.
 */
#include "frontend/figure_shaders.h"

#include <string>

namespace frontend {

namespace {
// The 1024 in Texel must equal kFigureTextureWidth. With uFirst 100 and uStride 400, instance 2
// starts at texel 900; its joint 50 starts at 1050, which is column 26 of row 1. Adding 0.5 before
// int() guards against an index arriving slightly below its whole number.
const char* const kSkinning = R"(
precision highp float;
precision highp sampler2D;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aJoints;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in float aPrimitive;
uniform sampler2D uFigures;
uniform int uFirst;
uniform int uStride;
int FigureBase() { return uFirst + gl_InstanceID * uStride; }
vec4 Texel(int i) { return texelFetch(uFigures, ivec2(i % 1024, i / 1024), 0); }
// The weighted sum of the vertex's joints' matrices, as three rows.
void Skin(out vec4 r0, out vec4 r1, out vec4 r2) {
  int base = FigureBase();
  r0 = vec4(0.0);
  r1 = vec4(0.0);
  r2 = vec4(0.0);
  for (int k = 0; k < 4; ++k) {
    float w = aWeights[k];
    if (w <= 0.0) continue;
    int j = base + 3 * int(aJoints[k] + 0.5);
    r0 += w * Texel(j);
    r1 += w * Texel(j + 1);
    r2 += w * Texel(j + 2);
  }
}
vec3 Apply(vec4 r0, vec4 r1, vec4 r2, vec4 p) { return vec3(dot(r0, p), dot(r1, p), dot(r2, p)); }
)";
}  // namespace

// The colour sits after the figure's joint rows, hence the 3 * uJointCount. Squaring it
// approximates the step to linear light. The normal is transformed with w = 0, which drops the
// translation, and leaves here without being normalised.
const std::string kFigureVertexSource = std::string("#version 330 core\n") + kSkinning + R"(
uniform mat4 uViewProjection;
uniform int uJointCount;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
flat out vec3 vScale;
flat out vec4 vColor;
flat out vec3 vLinear;
flat out vec4 vParams;
void main() {
  vec4 r0, r1, r2;
  Skin(r0, r1, r2);
  vec3 world = Apply(r0, r1, r2, vec4(aPosition, 1.0));
  vColor = Texel(FigureBase() + 3 * uJointCount + int(aPrimitive + 0.5));
  vLinear = max(vColor.rgb, vec3(0.0));
  vLinear *= vLinear;
  vScale = vec3(1.0);
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vWorld = world;
  vNormal = Apply(r0, r1, r2, vec4(aNormal, 0.0));
  vParams = vec4(1.0, 0.0, 0.0, 0.0);  // lit, plain, no primitive kind
  gl_Position = uViewProjection * vec4(world, 1.0);
})";

// Shares Skin with the shaded version, so a shadow follows the same pose, and reads no colours.
const std::string kFigureShadowVertexSource = std::string("#version 330 core\n") + kSkinning + R"(
uniform mat4 uLightViewProjection;
void main() {
  vec4 r0, r1, r2;
  Skin(r0, r1, r2);
  gl_Position = uLightViewProjection * vec4(Apply(r0, r1, r2, vec4(aPosition, 1.0)), 1.0);
})";

}  // namespace frontend
