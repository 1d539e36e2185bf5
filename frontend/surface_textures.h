// The surface patterns baked once into tiling, mipmapped textures, so a mesh
// pixel samples its pattern instead of working it out. Built at creation (each
// mip level drawn by the tile's shader, surface_tile_shaders.h); a surface
// samples up to two tiles: its detail and, for the ground, its slow patches
// (the facade's second is the concrete of its roof). Needs a current OpenGL
// 3.3 context for its whole life.
#pragma once

#include <array>
#include <string>

#include "frontend/gl_api.h"
#include "frontend/surface_tile_shaders.h"
#include "platform/engine/base/math.h"
#include "platform/engine/render/surface.h"

namespace frontend {

class SurfaceTextures {
 public:
  // One tile a surface samples: its texture (0: none) and the metres it spans.
  struct Sampled {
    GLuint texture = 0;
    engine::Vec2 metres{1.f};
  };

  SurfaceTextures();
  ~SurfaceTextures();
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;

  // False when a tile's shader failed to build (the log says which).
  bool ready() const { return ready_; }
  // The surface's first and second tile.
  std::array<Sampled, 2> Of(engine::Surface surface) const;

 private:
  bool ready_ = true;
  std::array<Sampled, static_cast<size_t>(SurfaceTile::Count)> tiles_{};
};

}  // namespace frontend
