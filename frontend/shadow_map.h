// The sun's shadow map: a square depth texture seen along the sun's direction,
// fitted each frame around the part of a camera's view frustum where shadows
// matter (nearer for a wide view, farther through the scope's narrow one), its
// centre snapped to whole texels so that the shadows do not crawl as the view
// turns. Needs a current OpenGL 3.3 context.
#pragma once

#include "frontend/gl_api.h"

#include "platform/engine/base/math.h"
#include "platform/engine/render/camera.h"

namespace frontend {

class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Fits the map to `camera` (drawn at `aspect`) for a sun travelling along `sunDirection`.
  void Fit(const engine::Camera& camera, float aspect, const engine::Vec3& sunDirection);
  // Binds the map's framebuffer and viewport and clears its depth, ready for casters.
  void BeginCasters() const;

  // World to clip space of the sun's view (for drawing the casters).
  const engine::Mat4& lightViewProjection() const { return lightViewProjection_; }
  // World to the map's texture coordinates and depth (0..1).
  engine::Mat4 textureMatrix() const;
  // Metres one texel covers.
  float texelMetres() const { return texelMetres_; }
  GLuint texture() const { return texture_; }
  int size() const { return size_; }

 private:
  int size_;
  GLuint texture_ = 0, framebuffer_ = 0;
  engine::Mat4 lightViewProjection_{1.f};
  float texelMetres_ = 0.f;
};

// How far along a camera's view the shadow map reaches: wider views keep it near.
float ShadowReach(float fieldOfViewDegrees, float farPlane);

}  // namespace frontend
