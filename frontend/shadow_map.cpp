/*
 * Keeps a depth texture and the matrix that goes with it for one directional light. Fit works out
 * an orthographic box around the near part of the camera's view, and BeginCasters then readies the
 * framebuffer for drawing depth with lightViewProjection. When the scene is shaded, textureMatrix
 * leads world positions to the same texels. Fit has to run first in a frame, because both matrices
 * and the texel size come from it.
 */
#include "frontend/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/objects/scene_object.h"

namespace frontend {
namespace {
using engine::Mat4;
using engine::Vec3;

// Casters this far towards the sun beyond the view still throw their shadows into it.
constexpr float kCasterReach = 150.f;
}  // namespace

float ShadowReach(float fieldOfViewDegrees, float farPlane) {
  // The clamp keeps the tangent positive and finite. With a far plane of 300 or more, 90 degrees
  // reaches 60, 60 degrees about 104, and 10 degrees would reach 686 but is held at 300.
  const float halfAngle = glm::radians(std::clamp(fieldOfViewDegrees, 1.f, 170.f)) * 0.5f;
  return std::clamp(60.f / std::tan(halfAngle), 60.f, std::min(300.f, std::max(farPlane, 1.f)));
}

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler reads the outcome of the depth test instead of the depth
  // itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so drawing and reading colour are both switched off for this
  // framebuffer.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::Fit(const engine::Camera& camera, float aspect, const Vec3& sunDirection) {
  const engine::Transform& t = camera.transform();
  const Vec3 forward = t.forward(), right = t.right(), up = t.up(), eye = t.position();
  const float tanHalf = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.f, 170.f)) * 0.5f);
  const float reach = ShadowReach(camera.fieldOfView, camera.farPlane);

  // The sun's frame: z along the light, x and y across it.
  const Vec3 z = glm::normalize(sunDirection);
  // A helper nearly parallel to the light would give a cross product close to zero, so a sun
  // almost straight overhead uses the x axis instead.
  const Vec3 helper = std::abs(z.y) > 0.99f ? Vec3(1.f, 0.f, 0.f) : Vec3(0.f, 1.f, 0.f);
  const Vec3 x = glm::normalize(glm::cross(helper, z));
  const Vec3 y = glm::cross(z, x);

  // Starts inside out, so the first corner sets both bounds.
  Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  // Visits the eight corners of the view between the near plane and the reach, measured along the
  // sun's axes.
  for (const float d : {camera.nearPlane, reach}) {
    const float h = d * tanHalf, w = h * aspect;
    for (const float sx : {-1.f, 1.f})
      for (const float sy : {-1.f, 1.f}) {
        const Vec3 p = eye + forward * d + right * (sx * w) + up * (sy * h);
        const Vec3 s{glm::dot(p, x), glm::dot(p, y), glm::dot(p, z)};
        low = glm::min(low, s);
        high = glm::max(high, s);
      }
  }
  // A square map whose side moves in 4 m steps and whose centre moves in whole texels.
  const float side = std::ceil(std::max(high.x - low.x, high.y - low.y) / 4.f) * 4.f + 4.f;
  // Extents of 101 by 90 m give a side of 26 * 4 + 4 = 108 m. The steps hold the texel size steady
  // through small changes, and the spare 4 m covers the shift from rounding the centre.
  texelMetres_ = side / static_cast<float>(size_);
  const float cx = std::round((low.x + high.x) * 0.5f / texelMetres_) * texelMetres_;
  const float cy = std::round((low.y + high.y) * 0.5f / texelMetres_) * texelMetres_;
  const float near = low.z - kCasterReach, depth = high.z - near;

  const float half = side * 0.5f;
  Mat4 m(0.f);
  // Rows of the map: x and y scaled into -1..1 around the centre, z from near (-1) to far (1).
  for (int i = 0; i < 3; ++i) {
    // Mat4 is indexed column first, so varying `i` fills a row.
    m[i][0] = x[i] / half;
    m[i][1] = y[i] / half;
    m[i][2] = 2.f * z[i] / depth;
  }
  m[3][0] = -cx / half;
  m[3][1] = -cy / half;
  // Puts low.z - kCasterReach at -1 and high.z at 1.
  m[3][2] = -2.f * near / depth - 1.f;
  m[3][3] = 1.f;
  lightViewProjection_ = m;
}

void ShadowMap::BeginCasters() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so a mask left off would keep the old depths.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

Mat4 ShadowMap::textureMatrix() const {
  // Halves and shifts clip space: -1 becomes 0 and 1 stays 1.
  Mat4 bias(0.5f);
  bias[3] = engine::Vec4(0.5f, 0.5f, 0.5f, 1.f);
  return bias * lightViewProjection_;
}

}  // namespace frontend
