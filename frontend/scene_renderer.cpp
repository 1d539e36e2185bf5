/*
 * Draws the 3D scene with OpenGL, either straight into the given framebuffer or through an
 * offscreen picture that is smoothed, filtered or stretched into it at the end. Render collects
 * the directional lights, then runs each camera not marked drawOverUi through meshes, sky,
 * see-through meshes, particles, debug lines and image passes. RenderOverUi draws the remaining
 * cameras over what the framebuffer already holds; it reuses the lights and view size Render
 * stored, so Render comes first. DrawMeshes fills the shared lists of meshes and lighting values
 * that the shadow pass, the opaque pass and the later see-through pass read. The OpenGL context
 * must be current from construction to destruction.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/view_volume.h"
#include "platform/engine/base/log.h"
#include "platform/engine/physics/physics_layers.h"
#include "platform/engine/render/debug_lines.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/particles.h"
#include "platform/engine/render/render_registry.h"
#include "platform/engine/render/render_settings.h"

namespace frontend {
namespace {
using engine::Color;
using engine::Mat4;
using engine::Vec3;

// Share of each light's colour a surface passes to its surroundings as fill, times its bounce intensity.
constexpr float kBounceShare = 0.1f;
constexpr int kShadowMapSize = 1024;
// Curved meshes whose bounding sphere is narrower than this on screen are drawn coarse.
constexpr float kFullDetailPixels = 24.f;

// A display colour (gamma 2, as the mesh shader takes them) as linear light, times `intensity`.
Vec3 Linear(const Color& c, float intensity) {
  // Negative channels are cut to zero first, because squaring would turn them into positive light.
  // A channel of 0.5 at intensity 2 gives 0.25 * 2 = 0.5.
  const Vec3 v = glm::max(Vec3(c.r, c.g, c.b), Vec3(0.f));
  return v * v * intensity;
}

// glm keeps matrices column by column in one block, so the 16 floats can be copied as they lie;
// `out` must have room for all of them.
void Store(float* out, const Mat4& m) { std::memcpy(out, glm::value_ptr(m), sizeof(float) * 16); }
void Store(float* out, const Color& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// A name the program does not use gives -1, which the glUniform calls ignore, so the shared
// setters work on programs that lack some of the uniforms. The setters write to the program in
// use, so glUseProgram comes first.
GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }
void SetVec3(GLuint program, const char* name, const Vec3& v) { glUniform3f(Uniform(program, name), v.x, v.y, v.z); }
void SetVec3(GLuint program, const char* name, const Color& c) { glUniform3f(Uniform(program, name), c.r, c.g, c.b); }
void SetMat4(GLuint program, const char* name, const Mat4& m) {
  // No transpose is asked for, since glm and OpenGL both take matrices column by column.
  glUniformMatrix4fv(Uniform(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// Binds `count` consecutive float vector attributes of `width` floats from an instance buffer.
void InstanceAttributes(GLuint first, int count, int width, GLsizei stride, size_t offset) {
  // A matrix takes one attribute location per column. With first 2, count 4 and width 4, the
  // columns land on locations 2 to 5, at 0, 16, 32 and 48 bytes past `offset`. The vertex array
  // and the instance buffer must be bound already, because each pointer call records the buffer
  // bound at that moment.
  for (int i = 0; i < count; ++i) {
    const GLuint location = first + static_cast<GLuint>(i);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, width, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + sizeof(float) * static_cast<size_t>(width * i)));
    // The attribute moves on once per instance instead of once per vertex, so the whole mesh
    // shares one value.
    glVertexAttribDivisor(location, 1);
  }
}
}  // namespace

// Builds the programs, meshes and buffers up front. The floor mode needs one flat program for its
// meshes; the other mode needs the surface textures and a family of programs keyed by surface,
// light counts, shadows and fog.
SceneRenderer::SceneRenderer(engine::GraphicsQuality quality, bool shadows, bool floor)
    : floor_(floor), shadowsAllowed_(shadows) {
  bool meshesBuilt = true;
  if (floor) {
    flatProgram_ = BuildProgram("mesh (flat)", kMeshVertexSource, kFlatFragmentSource);
    meshesBuilt = flatProgram_ != 0;
  } else {
    // Stays null in floor mode, which BindSurfaceTiles checks before it touches any texture.
    surfaces_ = std::make_unique<SurfaceTextures>();
    meshesBuilt = surfaces_->ready();
    // Every surface's program for one sun, built now so each is known to build; the others on their first use.
    for (size_t surface = 0; surface < std::size(engine::kSurfaceNames); ++surface)
      meshesBuilt = MeshProgram({static_cast<int>(surface), 1, 0, false, false}) != 0 && meshesBuilt;
  }
  shadowProgram_ = BuildProgram("shadow casters", kShadowVertexSource, kShadowFragmentSource);
  skyProgram_ = BuildProgram("sky", kSkyVertexSource, kSkyFragmentSource);
  particleProgram_ = BuildProgram("particles", kParticleVertexSource, kParticleFragmentSource.c_str());
  circleProgram_ = BuildProgram("Hidden/Circle", kFullScreenVertexSource, kCircleFragmentSource);
  lineProgram_ = BuildProgram("debug lines", kLineVertexSource, kLineFragmentSource);
  edgeProgram_ = BuildProgram("edge smoothing", kFullScreenVertexSource, kEdgeSmoothingFragmentSource);
  figures_ = std::make_unique<FigureRenderer>(kShadowFragmentSource);
  // One failed build turns all drawing off: Render then just clears the framebuffer and
  // RenderOverUi returns at once. Mesh programs built later by MeshProgram do not change this
  // flag; a failure there skips the batches that need it.
  ready_ = figures_->ready() && meshesBuilt && shadowProgram_ && skyProgram_ && particleProgram_ && circleProgram_ &&
           lineProgram_ && edgeProgram_;
  SetQuality(quality);

  // The full-screen and sky triangles read no vertex buffers, but a core profile context still
  // wants a vertex array bound for a draw.
  glGenVertexArrays(1, &emptyVao_);
  // The first kMeshKinds entries hold the full meshes and the next kMeshKinds the coarse ones in
  // the same order, so DrawBatches reaches a coarse mesh by adding kMeshKinds to its kind.
  for (int k = 0; k < 2 * kMeshKinds; ++k) {
    const engine::MeshData& data = engine::PrimitiveMeshData(static_cast<engine::PrimitiveMesh>(k % kMeshKinds),
                                                             k < kMeshKinds ? engine::MeshDetail::Full : engine::MeshDetail::Coarse);
    std::vector<float> vertices;
    // Six floats a vertex: the position, then the normal, interleaved as the two attribute
    // pointers below expect.
    vertices.reserve(data.positions.size() * 6);
    for (size_t i = 0; i < data.positions.size(); ++i)
      for (const float f : {data.positions[i].x, data.positions[i].y, data.positions[i].z, data.normals[i].x,
                            data.normals[i].y, data.normals[i].z})
        vertices.push_back(f);
    MeshBuffers& m = meshes_[static_cast<size_t>(k)];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glGenBuffers(1, &m.instances);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    // The vertex array remembers its index buffer, so this has to happen while m.vao is bound;
    // drawing later binds just the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // Measured from the mesh's own origin, not from the middle of its vertices, because DrawMeshes
    // centres the bounding sphere on the object's position.
    for (const Vec3& p : data.positions) m.radius = std::max(m.radius, glm::length(p));
    // The instance buffer must be the bound one before its attributes are described. It is still
    // empty here; DrawBatches refills the same buffer for each batch, which keeps these pointers
    // valid.
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // The per-instance data follows the two per-vertex attributes: the model matrix on locations 2
    // to 5, the normal matrix on 6 to 8, the colour on 9 and the parameters on 10. The vertex
    // shaders must use the same numbers.
    InstanceAttributes(2, 4, 4, stride, offsetof(MeshInstance, model));
    InstanceAttributes(6, 3, 3, stride, offsetof(MeshInstance, normal));
    InstanceAttributes(9, 1, 4, stride, offsetof(MeshInstance, color));
    InstanceAttributes(10, 1, 4, stride, offsetof(MeshInstance, params));
  }

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  // Each particle attribute advances per instance, so the four vertices of a particle's strip all
  // read the same position, size and colour.
  InstanceAttributes(0, 1, 3, stride, offsetof(ParticleInstance, position));
  InstanceAttributes(1, 1, 1, stride, offsetof(ParticleInstance, size));
  InstanceAttributes(2, 1, 4, stride, offsetof(ParticleInstance, color));

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  const auto lineStride = static_cast<GLsizei>(sizeof(LineVertex));
  // Line vertices are ordinary per-vertex data with no divisor: each end of a line carries its own
  // position and colour.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<const void*>(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<const void*>(offsetof(LineVertex, color)));
  // Unbound so that a later buffer binding elsewhere cannot change the line vertex array by
  // accident.
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (MeshBuffers& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    glDeleteBuffers(1, &m.instances);
  }
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleBuffer_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  // The map may hold 0 for a program that failed to build; glDeleteProgram ignores 0, so no check
  // is needed here or below.
  for (const auto& [shading, p] : meshPrograms_) glDeleteProgram(p);
  glDeleteProgram(flatProgram_);
  for (GLuint p : {shadowProgram_, skyProgram_, particleProgram_, circleProgram_, lineProgram_, edgeProgram_}) glDeleteProgram(p);
}

// Can be called again at any time between frames. Every quality but Low counts as high, and an
// existing shadow map is kept when the setting stays high.
void SceneRenderer::SetQuality(engine::GraphicsQuality quality) {
  const bool high = quality != engine::GraphicsQuality::Low;
  if (high && shadowsAllowed_ && !shadow_) {
    shadow_ = std::make_unique<ShadowMap>(kShadowMapSize);
    // A new map holds no casters yet. With the old signature left in place, an unmoved scene would
    // match it and DrawShadowCasters would skip filling the map.
    shadowSignature_.reset();
  }
  if (!high || !shadowsAllowed_) shadow_.reset();
  // Smoothing reads the finished view as a texture, and the floor mode has no offscreen picture to
  // read.
  smoothEdges_ = high && !floor_;
}

// Takes effect at the next Render. The lower limit keeps the view from shrinking to nothing; in
// floor mode the scale is not used, since that mode draws at full size.
void SceneRenderer::SetScale(float scale) { scale_ = std::clamp(scale, 0.05f, 1.f); }

// An offscreen picture is needed when something has to read the finished view: edge smoothing,
// stretching from a smaller scale, or an image pass. Cameras over the UI do not count, because
// RenderOverUi runs no image passes.
bool SceneRenderer::NeedsTarget(engine::Runtime& runtime) const {
  if (floor_) return false;
  if (smoothEdges_ || scale_ < 1.f) return true;
  for (const engine::Camera* camera : engine::Camera::DrawOrder(runtime))
    if (!camera->drawOverUi && !camera->ActiveImagePasses().empty()) return true;
  return false;
}

void SceneRenderer::ApplyClip(float scale) const {
  // With no clip set, the scissor test is switched off, so an earlier clip cannot linger.
  if (!clip_) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // The clip is x, y, width and height in the window's pixels; `scale` turns it into pixels of the
  // framebuffer being drawn.
  const std::array<int, 4>& c = *clip_;
  // Outwards to whole pixels of the view, so the lens's edge is always drawn.
  const auto low = [&](int v) { return static_cast<GLint>(std::floor(static_cast<float>(v) * scale)) - 1; };
  // At scale 0.5 a clip starting at 101 and 50 wide runs from floor(50.5) - 1 = 49 to ceil(75.5) +
  // 1 = 77, so 28 pixels are drawn.
  const auto high = [&](int v) { return static_cast<GLint>(std::ceil(static_cast<float>(v) * scale)) + 1; };
  const GLint x = std::max(low(c[0]), 0), y = std::max(low(c[1]), 0);
  glEnable(GL_SCISSOR_TEST);
  // A clip lying wholly left of or below the view would give a negative size, which glScissor
  // rejects as an error; it becomes an empty box instead.
  glScissor(x, y, std::max(high(c[0] + c[2]) - x, 0), std::max(high(c[1] + c[3]) - y, 0));
}

void SceneRenderer::Render(engine::Runtime& runtime, int width, int height, GLuint framebuffer) {
  drawCalls_ = 0;
  triangles_ = 0;
  // A minimised window can report a size of zero, which would break the divisions for the aspect
  // ratio and viewScale_.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const bool offscreen = ready_ && NeedsTarget(runtime);
  const float scale = offscreen ? scale_ : 1.f;
  // Rounded to the nearest whole pixel and kept to at least one: 1001 pixels at scale 0.5 become
  // 501.
  viewWidth_ = std::max(static_cast<int>(std::lround(static_cast<float>(width) * scale)), 1);
  viewHeight_ = std::max(static_cast<int>(std::lround(static_cast<float>(height) * scale)), 1);
  if (offscreen) target_.Resize(viewWidth_, viewHeight_);
  // Where the cameras draw. Image passes move it to the target's other buffer during the frame, so
  // DrawCamera binds this field afresh for each camera.
  drawFramebuffer_ = offscreen ? target_.currentFramebuffer() : framebuffer;
  shadowDrawn_ = false;
  // Comes before any camera, because the shadow map, the sky's sun and the mesh lighting all read
  // this list.
  GatherDirectionalLights(runtime);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, viewWidth_, viewHeight_);
  // Taken from the rounded width instead of scale_, so the clip fits the pixels that are really
  // there: 501 of 1001 gives about 0.5005.
  viewScale_ = static_cast<float>(viewWidth_) / static_cast<float>(width);
  ApplyClip(viewScale_);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  // The scissor box also limits clears, so with a clip set the pixels outside it are left as they
  // were.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (ready_)
    for (engine::Camera* camera : engine::Camera::DrawOrder(runtime))
      if (!camera->drawOverUi) DrawCamera(runtime, *camera, viewWidth_, viewHeight_);
  if (offscreen) Resolve(framebuffer, width, height);
  // Leaves the caller's framebuffer bound at full size with no clip, so what is drawn next is not
  // cut to the 3D view's box.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
}

// Brings the offscreen picture into the framebuffer in one or two steps: smoothing if it is on,
// then a blit unless the smoothing already wrote to the framebuffer itself.
void SceneRenderer::Resolve(GLuint framebuffer, int width, int height) {
  // Compares the sizes, not the scale: a scale just under 1 that rounds to the same size counts as
  // unstretched.
  const bool stretched = viewWidth_ != width || viewHeight_ != height;
  if (smoothEdges_) {
    // Smoothed at the view's own resolution: straight into the window at full scale, else into the
    // target's other buffer, to be stretched after.
    glBindFramebuffer(GL_FRAMEBUFFER, stretched ? target_.otherFramebuffer() : framebuffer);
    glViewport(0, 0, viewWidth_, viewHeight_);
    ApplyClip(stretched ? viewScale_ : 1.f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    // The smoothing reads this texture while it writes to a different framebuffer; reading and
    // writing the same texture in one draw has undefined results.
    glBindTexture(GL_TEXTURE_2D, target_.currentTexture());
    glUseProgram(edgeProgram_);
    glUniform1i(Uniform(edgeProgram_, "uPicture"), 0);
    glUniform2f(Uniform(edgeProgram_, "uTexel"), 1.f / static_cast<float>(viewWidth_), 1.f / static_cast<float>(viewHeight_));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    if (!stretched) return;
    // Makes the smoothed picture the current one, so that the blit below copies it and not the
    // rough one.
    target_.Swap();
  }
  // A plain copy, stretched to the window when the view was drawn smaller.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  // The blit obeys the scissor box of the framebuffer it writes to, so the clip now has to be in
  // window pixels.
  ApplyClip(1.f);
  // Source and destination are bound separately here, since binding GL_FRAMEBUFFER sets both to
  // the same one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.currentFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // A 960 x 540 view going to 1920 x 1080 is blended between pixels; at equal size each pixel is
  // copied unchanged.
  glBlitFramebuffer(0, 0, viewWidth_, viewHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, stretched ? GL_LINEAR : GL_NEAREST);
}

// Call it after Render in the same frame: it does not collect the directional lights itself but
// uses the pointers Render stored, so those lights must still exist.
void SceneRenderer::RenderOverUi(engine::Runtime& runtime, int width, int height, GLuint framebuffer) {
  if (!ready_) return;
  width = std::max(width, 1);
  height = std::max(height, 1);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  for (engine::Camera* camera : engine::Camera::DrawOrder(runtime)) {
    if (!camera->drawOverUi) continue;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    // Depth writes must be on for the depth clear to work. Colour is left alone, so these cameras'
    // meshes appear on top of the picture already there, with nothing in it hiding them.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    const Mat4 viewProjection = camera->projectionMatrix(aspect) * camera->viewMatrix();
    DrawMeshes(runtime, *camera, viewProjection, aspect);
    DrawSeeThroughMeshes(runtime, *camera);
    DrawParticles(runtime, *camera, viewProjection);
    DrawDebugLines(runtime, *camera, viewProjection);
  }
}

void SceneRenderer::GatherDirectionalLights(engine::Runtime& runtime) {
  directional_.clear();
  for (const engine::Light* l : engine::RenderRegistry::Of(runtime).lights())
    if (l->type == engine::LightType::Directional) directional_.push_back(l);
  // The brightest light comes first and serves as the sun for the shadow map and the sky. The sort
  // is stable, so lights of equal intensity keep their registry order and the sun does not jump
  // between them.
  std::stable_sort(directional_.begin(), directional_.end(),
                   [](const engine::Light* a, const engine::Light* b) { return a->intensity > b->intensity; });
  // Past the limit the dimmest lights are dropped, after the sort has moved them to the end.
  if (directional_.size() > static_cast<size_t>(kMaxDirectionalLights)) directional_.resize(kMaxDirectionalLights);
}

// Sets up a full-screen pass from the current picture into the other buffer. The program is left
// in use so that the caller can set its own uniforms before EndPicturePass draws. It needs the
// offscreen target, which NeedsTarget asks for whenever a camera has active passes.
void SceneRenderer::BeginPicturePass(GLuint program) {
  glBindFramebuffer(GL_FRAMEBUFFER, target_.otherFramebuffer());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target_.currentTexture());
  glUniform1i(Uniform(program, "uPicture"), 0);
}

void SceneRenderer::EndPicturePass() {
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  // The result becomes the current picture, and drawFramebuffer_ follows it, so a later pass or
  // camera builds on the filtered view.
  target_.Swap();
  drawFramebuffer_ = target_.currentFramebuffer();
}

void SceneRenderer::DrawCamera(engine::Runtime& runtime, engine::Camera& camera, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  // Set again for each camera, since a shadow pass or an image pass of the camera before may have
  // changed the bindings.
  glViewport(0, 0, width, height);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const Mat4 viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();

  glDepthMask(GL_TRUE);
  if (floor_) {
    // The floor: the meshes flat with the depth test (and the shadow pass on high), on a plain clear.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The camera's clear mode is not looked at here; the colour comes from the clear in Render,
    // and later cameras draw over earlier ones.
    DrawMeshes(runtime, camera, viewProjection, aspect);
    DrawSeeThroughMeshes(runtime, camera);
    return;
  }
  switch (camera.clear) {
    case engine::CameraClear::Sky:
      ClearForSky(runtime, camera);
      break;
    case engine::CameraClear::SolidColor:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case engine::CameraClear::DepthOnly:
      // Keeps the colours of the cameras drawn before, so this one's meshes lie over their picture
      // without being hidden by it.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
  // The order matters. Opaque meshes fill the depth buffer, the sky takes the pixels they leave,
  // and the see-through meshes and particles then blend over both. Image passes come last, so they
  // act on the finished picture.
  DrawMeshes(runtime, camera, viewProjection, aspect);
  if (camera.clear == engine::CameraClear::Sky) DrawSky(runtime, camera, viewProjection);
  DrawSeeThroughMeshes(runtime, camera);
  DrawParticles(runtime, camera, viewProjection);
  DrawDebugLines(runtime, camera, viewProjection);
  ApplyImagePasses(camera);
}

namespace {
// The level's sky material when it is a gradient the sky program draws, else null.
const engine::Material* SkyGradient(engine::Runtime& runtime) {
  const engine::MaterialPtr& sky = engine::RenderSettings::Of(runtime).skyMaterial;
  // A missing sky material gives null too, so callers check one pointer for both cases.
  return sky && sky->shaderName() == "SkyGradient" ? sky.get() : nullptr;
}
}  // namespace

void SceneRenderer::ClearForSky(engine::Runtime& runtime, const engine::Camera& camera) {
  glClear(GL_DEPTH_BUFFER_BIT);
  if (SkyGradient(runtime)) return;  // drawn after the opaque meshes, over every pixel they leave
  const engine::MaterialPtr& sky = engine::RenderSettings::Of(runtime).skyMaterial;
  // Without a sky material the camera's own clear colour fills the background; a material of
  // another shader gives its plain colour.
  const Color c = sky ? sky->color() : camera.clearColor;
  glClearColor(c.r, c.g, c.b, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void SceneRenderer::DrawSky(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection) {
  const engine::Material* sky = SkyGradient(runtime);
  if (!sky) return;
  // At the far depth, only where no opaque mesh is nearer.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer is cleared to the farthest value, so a sky at exactly that depth would fail a
  // plain GL_LESS test everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skyProgram_);
  SetMat4(skyProgram_, "uInverseViewProjection", glm::inverse(viewProjection));
  SetVec3(skyProgram_, "uForward", camera.transform().forward());
  SetVec3(skyProgram_, "uSky", sky->GetColor("_SkyColor"));
  SetVec3(skyProgram_, "uHorizon", sky->GetColor("_HorizonColor"));
  SetVec3(skyProgram_, "uGround", sky->GetColor("_GroundColor"));
  // Keeps the exponent above zero, whatever the material holds.
  glUniform1f(Uniform(skyProgram_, "uExponent"), std::max(sky->GetFloat("_Exponent"), 1e-3f));
  Vec3 toSun(0.f, -1.f, 0.f), sunColor(0.f);
  if (!directional_.empty()) {
    const engine::Light* sun = directional_.front();
    // The light's forward is the way its rays travel, so the direction towards the sun is the
    // opposite. With no directional light the sun's colour stays black.
    toSun = -sun->transform().forward();
    // The cap keeps a strong light from washing out the sky: an intensity of 3 counts as 1.5 here,
    // while the meshes still receive it in full.
    sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * std::min(sun->intensity, 1.5f);
  }
  SetVec3(skyProgram_, "uToSun", toSun);
  SetVec3(skyProgram_, "uSunColor", sunColor);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
  // The depth test and depth writes are put back for the see-through meshes and for the next depth
  // clear.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

// Shared by the mesh, figure and particle programs; the program must already be in use. A negative
// density counts as zero.
void SceneRenderer::SetFogUniforms(GLuint program, engine::Runtime& runtime, const engine::Camera& camera) {
  const engine::RenderSettings& settings = engine::RenderSettings::Of(runtime);
  glUniform1i(Uniform(program, "uFog"), settings.fog ? 1 : 0);
  SetVec3(program, "uFogColor", settings.fogColor);
  glUniform1f(Uniform(program, "uFogDensity"), std::max(0.f, settings.fogDensity));
  SetVec3(program, "uCameraPosition", camera.transform().position());
}

void SceneRenderer::DrawMeshes(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection,
                               float aspect) {
  const Vec3 eye = camera.transform().position();
  // Pixels a metre covers one metre away, straight ahead.
  const float pixelsPerMetreAtOne = 0.5f * static_cast<float>(viewHeight_) /
                                    std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.f, 170.f)) * 0.5f);
  // Refilled for each camera and kept after this call, because DrawSeeThroughMeshes draws from the
  // same list. That call must follow with the same camera, before another DrawMeshes.
  collected_.clear();
  for (const engine::MeshRenderer* r : engine::RenderRegistry::Of(runtime).meshRenderers()) {
    if (!camera.Draws(r->object().layer())) continue;
    Collected c;
    c.kind = r->mesh;
    const Mat4 model = r->transform().localToWorld();
    Store(c.instance.model, model);
    // The inverse transpose keeps normals at right angles to their surface when an object is
    // stretched unevenly; the model matrix itself would tilt them.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    std::memcpy(c.instance.normal, glm::value_ptr(normal), sizeof(float) * 9);
    const Color color = r->surfaceColor();
    Store(c.instance.color, color);
    const engine::MaterialPtr& material = r->material();
    // 1 for the Lit shader or no material at all, else 0. DrawBatches and CasterSignature also
    // read this value to decide whether a mesh casts a shadow.
    c.instance.params[0] = !material || material->shaderName() == "Lit" ? 1.f : 0.f;
    c.surface = material ? static_cast<size_t>(material->surface()) : 0;
    c.instance.params[1] = static_cast<float>(c.surface);
    c.instance.params[2] = static_cast<float>(r->mesh);
    c.instance.params[3] = 0.f;
    // Small rounding errors in a full alpha must not push a solid mesh into the blended pass.
    c.opaque = color.a >= 0.999f;
    // The fourth column of the model matrix is the object's position in the world.
    c.centre = Vec3(model[3]);
    // The longest of the three axes scales the radius: a mesh of radius 0.5 stretched by 1, 3 and
    // 2 gets 1.5, enough for its longest side.
    c.radius = meshes_[static_cast<size_t>(r->mesh)].radius *
               std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    c.viewDistance = glm::distance(eye, c.centre);
    const bool curved = r->mesh != engine::PrimitiveMesh::Box && r->mesh != engine::PrimitiveMesh::Plane;
    // Compares the sphere's radius in pixels with the limit, multiplied out by the distance so
    // that a mesh at the eye causes no division by zero. With a view 1080 high and a 90 degree
    // field, a metre covers 540 pixels at one metre, so a radius of 0.5 turns coarse beyond 270 /
    // 24 = 11.25 metres.
    c.coarse = curved && c.radius * pixelsPerMetreAtOne < kFullDetailPixels * c.viewDistance;
    collected_.push_back(c);
  }
  // Must come before the shadow pass, whose signature covers the figure data gathered here.
  figures_->Collect(runtime, camera, viewProjection, pixelsPerMetreAtOne);
  if (collected_.empty() && figures_->empty()) return;
  // Opaque first by surface and kind; see-through ones after, farthest first.
  std::stable_sort(collected_.begin(), collected_.end(), [](const Collected& a, const Collected& b) {
    // DrawBatches merges neighbours of the same surface, kind and detail into one draw, so sorting
    // by these keys keeps the draw count low. See-through meshes skip them: their blending needs
    // strict distance order, even at the price of more draws.
    if (a.opaque != b.opaque) return a.opaque;
    if (a.opaque && a.surface != b.surface) return a.surface < b.surface;
    if (a.opaque && a.kind != b.kind) return a.kind < b.kind;
    // Full detail sorts before coarse.
    if (a.opaque && a.coarse != b.coarse) return b.coarse;
    // Opaque ones nearest first, so that hidden pixels fail the depth test before they are shaded.
    return a.opaque ? a.viewDistance < b.viewDistance : a.viewDistance > b.viewDistance;
  });

  // The sun's shadow map, once a frame, for the first camera that draws the sky
  // into the 3D view (a camera over the UI draws straight into the window).
  const bool shadowed = shadow_ && !shadowDrawn_ && camera.clear == engine::CameraClear::Sky && !camera.drawOverUi &&
                        !directional_.empty();
  if (shadowed) {
    DrawShadowCasters(runtime, camera, aspect);
    shadowDrawn_ = true;
  }

  const ViewVolume view(viewProjection);
  // Set after the shadow pass, which tests casters against the sun's own volume: an object out of
  // the camera's sight can still throw its shadow into view.
  for (Collected& c : collected_) c.visible = view.Touches(c.centre, c.radius);
  PrepareLighting(runtime, camera, viewProjection, shadowed);
  if (shadowed) {
    // Unit 1 is where UseMeshProgram points uShadowMap; unit 0 is made active again afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_->texture());
    glActiveTexture(GL_TEXTURE0);
  }
  DrawShadedBatches(BatchPass::Opaque, runtime, camera);
  const GLuint figureProgram =
      figures_->empty() ? 0
      : floor_          ? figures_->FlatProgram()
                        : figures_->ShadedProgram(
                              {0, lighting_.directionalCount, lighting_.pointCount, lighting_.shadowed, lighting_.fog});
  if (figureProgram) {
    // The figures take the same camera, light and fog values as the meshes, from the lighting_
    // that PrepareLighting has just filled.
    UseMeshProgram(figureProgram, runtime, camera);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Set again here because DrawShadedBatches leaves culling off. Front faces run clockwise, for
    // figures as for meshes.
    glFrontFace(GL_CW);
    const FigureRenderer::Drawn drawn = figures_->DrawShaded(figureProgram);
    drawCalls_ += drawn.calls;
    triangles_ += drawn.triangles;
    glDisable(GL_CULL_FACE);
  }
}

void SceneRenderer::DrawSeeThroughMeshes(engine::Runtime& runtime, const engine::Camera& camera) {
  DrawShadedBatches(BatchPass::SeeThrough, runtime, camera);
}

// Sets the state both shaded passes share, then restores it: the see-through pass leaves blending
// on and depth writes off, and with depth writes off the next depth clear would do nothing.
void SceneRenderer::DrawShadedBatches(BatchPass pass, engine::Runtime& runtime, const engine::Camera& camera) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  DrawBatches(pass, runtime, camera);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// Works out one set of lighting values per camera, which UseMeshProgram then loads into each
// program it switches to. It runs after DrawShadowCasters, since that call fits the shadow matrix
// read here.
void SceneRenderer::PrepareLighting(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection,
                                    bool shadowed) {
  MeshLighting& l = lighting_;
  l.viewProjection = viewProjection;
  l.shadowed = shadowed;
  if (shadowed) {
    l.shadowMatrix = shadow_->textureMatrix();
    l.shadowTexel = shadow_->texelMetres();
  }
  const engine::RenderSettings& settings = engine::RenderSettings::Of(runtime);
  // Fog of zero density would change nothing, so it selects the programs built without fog.
  l.fog = settings.fog && settings.fogDensity > 0.f;
  l.sky = Vec3{settings.ambient.r, settings.ambient.g, settings.ambient.b};
  l.ground = Vec3{settings.ambientGround.r, settings.ambientGround.g, settings.ambientGround.b};
  l.directionalCount = static_cast<int>(directional_.size());
  for (size_t i = 0; i < directional_.size(); ++i) {
    const engine::Light* light = directional_[i];
    const Vec3 d = light->transform().forward();
    const Vec3 c = Linear(light->color, light->intensity);
    for (int k = 0; k < 3; ++k) {
      l.directions[i * 3 + static_cast<size_t>(k)] = d[k];
      l.colors[i * 3 + static_cast<size_t>(k)] = c[k];
    }
    // Bounced light is added equally from above and below: a white light of intensity 1 with a
    // bounce of 1 adds 0.1 to each channel of both ambient colours.
    l.sky += c * (kBounceShare * light->bounceIntensity);
    l.ground += c * (kBounceShare * light->bounceIntensity);
  }

  // The point and spot lights nearest the camera, counting from the edge of their reach.
  const Vec3 eye = camera.transform().position();
  points_.clear();
  // A light 10 metres away with a range of 8 counts as 2 and ranks before one 5 metres away with a
  // range of 1, which counts as 4. The value is negative while the camera stands within the
  // light's reach.
  for (const engine::Light* light : engine::RenderRegistry::Of(runtime).lights())
    if (light->type != engine::LightType::Directional && light->range > 0.f && light->intensity > 0.f)
      points_.emplace_back(glm::distance(eye, light->transform().position()) - light->range, light);
  const size_t count = std::min(points_.size(), static_cast<size_t>(kMaxPointLights));
  // Puts just the first `count` lights in order; the rest are not used, so sorting them would be
  // wasted.
  std::partial_sort(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(count), points_.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  l.pointCount = static_cast<int>(count);
  for (size_t i = 0; i < count; ++i) {
    const engine::Light* light = points_[i].second;
    const Vec3 p = light->transform().position();
    const Vec3 c = Linear(light->color, light->intensity);
    for (int k = 0; k < 3; ++k) {
      l.pointPositions[i * 3 + static_cast<size_t>(k)] = p[k];
      l.pointColors[i * 4 + static_cast<size_t>(k)] = c[k];
    }
    // Each point light's colour takes four floats, the fourth being its range, while positions
    // take three; hence the different strides above.
    l.pointColors[i * 4 + 3] = light->range;
  }
}

// Loads everything each time a pass switches to the program, because a program keeps its uniforms
// from the camera or frame before.
void SceneRenderer::UseMeshProgram(GLuint program, engine::Runtime& runtime, const engine::Camera& camera) {
  const MeshLighting& l = lighting_;
  glUseProgram(program);
  SetMat4(program, "uViewProjection", l.viewProjection);
  SetVec3(program, "uSkyAmbient", l.sky);
  SetVec3(program, "uGroundAmbient", l.ground);
  glUniform1f(Uniform(program, "uExposure"), 1.f);
  if (l.directionalCount > 0) {
    glUniform3fv(Uniform(program, "uLightDirection"), l.directionalCount, l.directions.data());
    glUniform3fv(Uniform(program, "uLightColor"), l.directionalCount, l.colors.data());
  }
  if (l.pointCount > 0) {
    glUniform3fv(Uniform(program, "uPointPosition"), l.pointCount, l.pointPositions.data());
    glUniform4fv(Uniform(program, "uPointColor"), l.pointCount, l.pointColors.data());
  }
  glUniform1i(Uniform(program, "uShadowMap"), 1);
  if (l.shadowed) {
    SetMat4(program, "uShadowMatrix", l.shadowMatrix);
    glUniform1f(Uniform(program, "uShadowTexel"), l.shadowTexel);
  }
  SetFogUniforms(program, runtime, camera);
}

// Finds or builds the program for one mix of surface, light counts, shadows and fog. A mix met for
// the first time is compiled in the middle of the frame, so a change in the number of lights can
// cost a build. Returns 0 if the build failed.
GLuint SceneRenderer::MeshProgram(const MeshShading& shading) {
  const auto found = meshPrograms_.find(shading);
  if (found != meshPrograms_.end()) return found->second;
  const std::string name = "mesh (" + std::string(engine::kSurfaceNames[static_cast<size_t>(shading.surface)].second) + ", " +
                           std::to_string(shading.directionalLights) + " directional, " + std::to_string(shading.pointLights) +
                           " point lights" + (shading.shadows ? ", shadowed" : "") + (shading.fog ? ", fog)" : ")");
  const GLuint program = BuildProgram(name, kMeshVertexSource, MeshFragmentSource(shading).c_str());
  meshPrograms_.emplace(shading, program);  // a failure is kept too, so it is reported once
  return program;
}

void SceneRenderer::BindSurfaceTiles(GLuint program, engine::Surface surface) {
  if (!surfaces_) return;
  const auto tiles = surfaces_->Of(surface);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Units 2 and 3 hold the surface's two tiles; 0 and 1 are taken by the picture passes and the
    // shadow map.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + i));
    glBindTexture(GL_TEXTURE_2D, tiles[i].texture);
  }
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(Uniform(program, "uTile"), 2);
  glUniform1i(Uniform(program, "uSecondTile"), 3);
  glUniform2f(Uniform(program, "uTileMetres"), tiles[0].metres.x, tiles[0].metres.y);
  glUniform2f(Uniform(program, "uSecondTileMetres"), tiles[1].metres.x, tiles[1].metres.y);
}

// Call it after the shadow map has been fitted and the figures collected, since it reads both.
uint64_t SceneRenderer::CasterSignature() const {
  // FNV-1a over the sun's view, every caster's kind and placement and every figure's pose.
  uint64_t hash = 14695981039346656037ull;
  const auto add = [&](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  const Mat4& sun = shadow_->lightViewProjection();
  add(glm::value_ptr(sun), sizeof(float) * 16);
  const ViewVolume casters(sun);
  // The same test as DrawBatches uses for its shadow pass. The two have to agree: a caster drawn
  // but not hashed could move without the map being redrawn.
  for (const Collected& c : collected_)
    if (c.opaque && c.instance.params[0] > 0.5f && casters.Touches(c.centre, c.radius)) {
      add(&c.kind, sizeof c.kind);
      add(c.instance.model, sizeof c.instance.model);
    }
  const std::vector<float>& figures = figures_->uploaded();
  add(figures.data(), figures.size() * sizeof(float));
  return hash;
}

// Needs at least one directional light, which DrawMeshes checks. It leaves the shadow map ready
// for use, redrawn or not.
void SceneRenderer::DrawShadowCasters(engine::Runtime& runtime, const engine::Camera& camera, float aspect) {
  shadow_->Fit(camera, aspect, directional_.front()->transform().forward());
  // The map is kept while the sun, its box and every caster in it stand still.
  const uint64_t signature = CasterSignature();
  if (shadowSignature_ && *shadowSignature_ == signature) return;
  shadowSignature_ = signature;
  ++shadowRedraws_;
  GLint viewport[4];
  // Saved because the shadow map is drawn at its own size; the camera's viewport, framebuffer and
  // clip are put back at the end.
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The clip is measured in pixels of the view and would cut a piece out of the shadow map.
  glDisable(GL_SCISSOR_TEST);
  shadow_->BeginCasters();
  glUseProgram(shadowProgram_);
  SetMat4(shadowProgram_, "uLightViewProjection", shadow_->lightViewProjection());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun, so that lit surfaces do not shadow
  // themselves in stripes.
  glPolygonOffset(1.5f, 3.f);
  // The shadow pass of DrawBatches sets no program or blend state of its own and relies on what is
  // set here.
  DrawBatches(BatchPass::Shadow, runtime, camera);
  const FigureRenderer::Drawn drawn = figures_->DrawShadow(shadow_->lightViewProjection());
  drawCalls_ += drawn.calls;
  triangles_ += drawn.triangles;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  ApplyClip(viewScale_);
}

// Walks the sorted list in runs of alike meshes and draws each run with one instanced call. The
// pass decides which runs and which meshes in them are taken.
void SceneRenderer::DrawBatches(BatchPass pass, engine::Runtime& runtime, const engine::Camera& camera) {
  // Without a shadow map this is a placeholder; the shadow pass, the one that tests against it,
  // runs just when the map exists.
  const ViewVolume casters(shadow_ ? shadow_->lightViewProjection() : Mat4(1.f));
  // Starts at 0 on each call, so the first batch loads the uniforms for the current camera even if
  // the same program was used last.
  GLuint program = 0;
  for (size_t i = 0; i < collected_.size();) {
    const bool opaque = collected_[i].opaque;
    const engine::PrimitiveMesh kind = collected_[i].kind;
    const size_t surface = collected_[i].surface;
    const bool coarse = collected_[i].coarse;
    const size_t first = i;
    // See-through runs ignore the coarse flag, because such meshes are drawn in full detail;
    // splitting on it would just add draws.
    while (i < collected_.size() && collected_[i].opaque == opaque && collected_[i].kind == kind &&
           collected_[i].surface == surface && (!opaque || collected_[i].coarse == coarse))
      ++i;
    // The opaque and shadow passes take the opaque runs, the see-through pass the others. `i`
    // already stands past the run, so the loop moves on.
    if (opaque != (pass != BatchPass::SeeThrough)) continue;
    meshBatch_.clear();
    for (size_t k = first; k < i; ++k) {
      const Collected& c = collected_[k];
      const bool drawn = pass == BatchPass::Shadow ? c.instance.params[0] > 0.5f && casters.Touches(c.centre, c.radius) : c.visible;
      if (drawn) meshBatch_.push_back(c.instance);
    }
    if (meshBatch_.empty()) continue;
    if (pass != BatchPass::Shadow) {
      const GLuint wanted = floor_ ? flatProgram_
                                   : MeshProgram({static_cast<int>(surface), lighting_.directionalCount, lighting_.pointCount,
                                                  lighting_.shadowed, lighting_.fog});
      // A program that failed to build costs its own batches and nothing else.
      if (!wanted) continue;
      // The surface is part of a mesh program's key, so a new surface brings a new program and the
      // tiles need binding just here.
      if (wanted != program) {
        program = wanted;
        UseMeshProgram(program, runtime, camera);
        BindSurfaceTiles(program, static_cast<engine::Surface>(surface));
      }
      if (opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // See-through meshes test depth but do not write it, or one could hide another that is
        // drawn after it.
        glDepthMask(GL_FALSE);
      }
      // A plane is seen from both sides.
      if (kind == engine::PrimitiveMesh::Plane)
        glDisable(GL_CULL_FACE);
      else
        glEnable(GL_CULL_FACE);
    }
    // Casters are drawn coarse: their outline is softened in the map anyway.
    const bool coarseMesh = pass == BatchPass::Shadow || (opaque && coarse);
    const MeshBuffers& m = meshes_[static_cast<size_t>(kind) + (coarseMesh ? kMeshKinds : 0)];
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    // New storage for each batch lets the driver go on reading the previous batch's data without a
    // wait.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshBatch_.size() * sizeof(MeshInstance)), meshBatch_.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(meshBatch_.size()));
    ++drawCalls_;
    // Three indices make a triangle: 36 indices drawn for 10 instances count as 120.
    triangles_ += static_cast<long long>(m.indexCount / 3) * static_cast<long long>(meshBatch_.size());
  }
}

// Gathers the particles of all systems the camera sees into one list, so that those of overlapping
// systems blend in the right order and go out in a single draw.
void SceneRenderer::DrawParticles(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection) {
  const Vec3 eye = camera.transform().position();
  particlesByDistance_.clear();
  runtime.system<engine::ParticleSimulation>().systems().ForEach([&](const engine::ParticleSystem& system) {
    if (!camera.Draws(system.object().layer())) return;
    for (const engine::Particle& p : system.particles()) {
      ParticleInstance instance{{p.position.x, p.position.y, p.position.z}, p.size, {}};
      Store(instance.color, p.color);
      particlesByDistance_.emplace_back(glm::distance(eye, p.position), instance);
    }
  });
  if (particlesByDistance_.empty()) return;
  // Farthest first, as blending needs; the stable sort keeps particles at equal distance from
  // swapping places.
  std::stable_sort(particlesByDistance_.begin(), particlesByDistance_.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  particleInstances_.clear();
  for (const auto& s : particlesByDistance_) particleInstances_.push_back(s.second);

  glUseProgram(particleProgram_);
  SetMat4(particleProgram_, "uViewProjection", viewProjection);
  SetVec3(particleProgram_, "uCameraRight", camera.transform().right());
  SetVec3(particleProgram_, "uCameraUp", camera.transform().up());
  SetFogUniforms(particleProgram_, runtime, camera);
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by nearer opaque meshes but do not hide one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleInstances_.size() * sizeof(ParticleInstance)),
               particleInstances_.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleInstances_.size()));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Runs the camera's passes in order, each one reading the result of the one before through the
// buffer swap in EndPicturePass.
void SceneRenderer::ApplyImagePasses(const engine::Camera& camera) {
  for (const engine::MaterialPtr& pass : camera.ActiveImagePasses()) {
    if (pass->shaderName() != "Hidden/Circle") {
      // insert reports true just the first time a name is added, so an unknown pass is logged once
      // and not every frame.
      if (unknownPasses_.insert(pass->shaderName()).second)
        engine::Log::Warning("renderer: \"" + pass->shaderName() + "\" is no image pass; skipped");
      continue;
    }
    BeginPicturePass(circleProgram_);
    // The size of the view being filtered, which is smaller than the window at a reduced scale.
    glUniform2f(Uniform(circleProgram_, "uResolution"), static_cast<float>(viewWidth_), static_cast<float>(viewHeight_));
    glUniform1f(Uniform(circleProgram_, "uRadius"), pass->GetFloat("_Radius"));
    EndPicturePass();
  }
}

void SceneRenderer::DrawDebugLines(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection) {
  const engine::DebugLines* debug = runtime.findSystem<engine::DebugLines>();
  // The system may not exist in this runtime. Lines have no layer of their own, so they show for
  // cameras that draw the default layer.
  if (!debug || debug->lines().empty() || !camera.Draws(engine::kDefaultLayer)) return;
  lineVertices_.clear();
  for (const engine::DebugLine& line : debug->lines())
    for (const Vec3& p : {line.start, line.end}) {
      LineVertex v{{p.x, p.y, p.z}, {}};
      Store(v.color, line.color);
      lineVertices_.push_back(v);
    }
  glUseProgram(lineProgram_);
  SetMat4(lineProgram_, "uViewProjection", viewProjection);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(LineVertex)), lineVertices_.data(),
               GL_STREAM_DRAW);
  // GL_LINES takes the vertices in pairs, which is why both ends of each line are pushed one after
  // the other.
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineVertices_.size()));
  ++drawCalls_;
}

}  // namespace frontend
