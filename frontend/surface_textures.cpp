/*
 * Renders each entry of the size table into its own texture while the constructor runs, then
 * answers lookups from the finished array. A tile's enum value ties the steps together: it picks
 * the shader branch, labels the program and indexes the array. One framebuffer and one vertex
 * array serve the whole loop and are deleted after it, while the textures live until the
 * destructor. Depth test, blending and scissor stay off afterwards and the viewport stays changed,
 * so whatever draws next has to set the state it needs.
 */
#include "frontend/surface_textures.h"

#include <algorithm>

#include "frontend/gl_program.h"
#include "frontend/scene_shaders.h"

namespace frontend {
namespace {

// The metres must hold whole repeats of a pattern with fixed measures, or a seam shows. Brick's
// 1.84 x 1.8 m is 8 bricks of 0.23 m by 24 rows of 0.075 m, and the row count is even so that the
// half-brick shift also meets itself.
struct TileSize {
  SurfaceTile tile;
  engine::Vec2 metres;
  int width, height;  // texels of the largest level
};

// Each tile's patch and resolution: the finest feature a few texels wide, the
// slowest noise a few cells across, and texels square (a mip level is chosen,
// and its pattern faded, by the texel's larger side).
constexpr TileSize kTileSizes[] = {
    {SurfaceTile::GrassDetail, {4.f, 4.f}, 256, 256},    {SurfaceTile::GrassPatches, {64.f, 64.f}, 128, 128},
    {SurfaceTile::SandRipples, {16.f, 16.f}, 256, 256},  {SurfaceTile::SandDunes, {64.f, 64.f}, 128, 128},
    {SurfaceTile::SnowCrust, {4.f, 4.f}, 128, 128},      {SurfaceTile::SnowDrifts, {64.f, 64.f}, 128, 128},
    {SurfaceTile::AsphaltGrain, {2.f, 2.f}, 256, 256},   {SurfaceTile::AsphaltWear, {32.f, 32.f}, 128, 128},
    {SurfaceTile::Concrete, {6.f, 6.f}, 512, 512},       {SurfaceTile::Facade, {12.f, 12.8f}, 512, 512},
    {SurfaceTile::Brick, {1.84f, 1.8f}, 512, 512},       {SurfaceTile::Container, {1.2f, 0.15f}, 256, 32},
    {SurfaceTile::CratePlanks, {2.f, 2.f}, 256, 256},    {SurfaceTile::WoodPlanks, {1.8f, 1.8f}, 256, 256},
    {SurfaceTile::Metal, {2.4f, 2.4f}, 512, 512},
};

// Draws every mip level of `texture` with `program`, each at its own resolution.
void BakeLevels(GLuint program, GLuint texture, const TileSize& size, GLuint framebuffer, GLuint vao) {
  glBindTexture(GL_TEXTURE_2D, texture);
  int levels = 0;
  // Runs until both sides reach zero, with the shorter one held at 1 texel: 256 x 32 gives 9
  // levels, ending in 4 x 1, 2 x 1 and 1 x 1.
  for (int w = size.width, h = size.height; w > 0 || h > 0; w >>= 1, h >>= 1, ++levels)
    glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, std::max(w, 1), std::max(h, 1), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(program);
  glUniform2f(glGetUniformLocation(program, "uTile"), size.metres.x, size.metres.y);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindVertexArray(vao);
  for (int level = 0; level < levels; ++level) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    // The shader measures a texel by screen derivatives, so the viewport must match the level. The
    // 4 m grass tile is 8 x 8 at level 5, 0.5 m a texel, past the 0.48 m where its blades have
    // faded out.
    glViewport(0, 0, std::max(size.width >> level, 1), std::max(size.height >> level, 1));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
}

}  // namespace

SurfaceTextures::SurfaceTextures() {
  GLuint framebuffer = 0, vao = 0;
  glGenFramebuffers(1, &framebuffer);
  glGenVertexArrays(1, &vao);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  for (const TileSize& size : kTileSizes) {
    const std::string fragment = SurfaceTileFragmentSource(size.tile);
    const GLuint program =
        BuildProgram("surface tile " + std::to_string(static_cast<int>(size.tile)), kFullScreenVertexSource, fragment.c_str());
    // A failed tile keeps texture 0 and the others are still baked; glDeleteTextures later ignores
    // the 0.
    if (!program) {
      ready_ = false;
      continue;
    }
    Sampled& t = tiles_[static_cast<size_t>(size.tile)];
    glGenTextures(1, &t.texture);
    t.metres = size.metres;
    BakeLevels(program, t.texture, size, framebuffer, vao);
    glDeleteProgram(program);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteVertexArrays(1, &vao);
}

SurfaceTextures::~SurfaceTextures() {
  for (Sampled& t : tiles_) glDeleteTextures(1, &t.texture);
}

// Hands out copies of the texture names, which stay owned by this object and die with it.
std::array<SurfaceTextures::Sampled, 2> SurfaceTextures::Of(engine::Surface surface) const {
  const auto tile = [&](SurfaceTile t) { return tiles_[static_cast<size_t>(t)]; };
  switch (surface) {
    case engine::Surface::Plain: return {};
    case engine::Surface::Grass: return {tile(SurfaceTile::GrassDetail), tile(SurfaceTile::GrassPatches)};
    case engine::Surface::Sand: return {tile(SurfaceTile::SandRipples), tile(SurfaceTile::SandDunes)};
    case engine::Surface::Snow: return {tile(SurfaceTile::SnowCrust), tile(SurfaceTile::SnowDrifts)};
    case engine::Surface::Asphalt:
    case engine::Surface::Road: return {tile(SurfaceTile::AsphaltGrain), tile(SurfaceTile::AsphaltWear)};
    case engine::Surface::Concrete: return {tile(SurfaceTile::Concrete), {}};
    case engine::Surface::Facade: return {tile(SurfaceTile::Facade), tile(SurfaceTile::Concrete)};
    case engine::Surface::Brick: return {tile(SurfaceTile::Brick), {}};
    case engine::Surface::Container: return {tile(SurfaceTile::Container), {}};
    case engine::Surface::Crate: return {tile(SurfaceTile::CratePlanks), {}};
    case engine::Surface::Wood: return {tile(SurfaceTile::WoodPlanks), {}};
    case engine::Surface::Metal: return {tile(SurfaceTile::Metal), {}};
  }
  return {};
}

}  // namespace frontend
