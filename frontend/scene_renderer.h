// Draws the scene as its cameras see it. Each active, enabled camera, lowest
// depth first, clears as it asks (the level's sky gradient, a solid colour or
// depth only, so a gun-view camera draws over the world), then draws:
//   - the mesh renderers that are active and enabled on the layers it shows,
//     one instanced draw per primitive kind (opaque, then see-through ones back
//     to front), each in its material's surface pattern (sampled from the
//     pattern's baked tile, surface_textures.h), lit by the sky and
//     ground ambient, up to four directional lights (the strongest casting the
//     shadow map, on high quality, for the first camera that draws the sky;
//     the map is drawn again only when the sun, its box or a caster moved)
//     and the point lights nearest the camera, in exponential fog when the
//     render settings have fog;
//   - the skinned figures, one instanced draw per mesh and level of detail
//     (figure_renderer.h), lit as the opaque meshes are;
//   - the particles of active particle systems as camera-facing discs, one draw;
//   - the frame's debug lines (debug_lines.h), in cameras that show the default layer, one draw;
// and then applies its image passes to the picture so far. A gradient sky is
// drawn after the opaque meshes, only where they leave the far depth.
// The 3D view is drawn at `scale()` of the window's pixels. It goes straight
// into the window when nothing needs a picture of its own (full scale, no
// smoothing, no image pass); else into an off-screen target, whose hard
// edges are smoothed on high quality at the view's own resolution (straight
// into the window at full scale) and which a copy stretches to the window's
// size when the scale is lowered. With a clip rectangle set,
// only that part of the window is drawn (the scope's lens while it covers the
// rest). The UI is drawn over it after.
// The floor picture (for the frame budget) draws the same meshes flat, with the
// depth test and, on high, the shadow pass, and nothing else.
// Needs a current OpenGL 3.3 core context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/figure_renderer.h"
#include "frontend/gl_program.h"
#include "frontend/scene_shaders.h"
#include "frontend/shadow_map.h"
#include "frontend/surface_textures.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/graphics_quality.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/primitive_mesh.h"
#include "platform/engine/render/surface.h"

namespace frontend {

class SceneRenderer {
 public:
  // `shadows` false leaves out the sun's shadow map on high quality; `floor` draws the floor picture.
  explicit SceneRenderer(engine::GraphicsQuality quality = engine::GraphicsQuality::High, bool shadows = true,
                         bool floor = false);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False when a shader failed to build (the log says which).
  bool ready() const { return ready_; }
  // Shadows and smoothed edges on high and auto, neither on low; from the next Render.
  void SetQuality(engine::GraphicsQuality quality);
  // The 3D view's share of the window's width and height (0.05 to 1), from the next Render.
  void SetScale(float scale);
  float scale() const { return scale_; }
  // Only this rectangle of the window (drawable pixels from the bottom left) is drawn; none: all of it.
  void SetClip(const std::optional<std::array<int, 4>>& clip) { clip_ = clip; }
  // Draws into `framebuffer` (0: the window), `width` x `height` pixels.
  void Render(engine::Runtime& runtime, int width, int height, GLuint framebuffer = 0);
  // Draws the over-the-UI cameras straight into `framebuffer`, on what is there.
  void RenderOverUi(engine::Runtime& runtime, int width, int height, GLuint framebuffer = 0);
  // Draw calls issued by the last Render (and RenderOverUi after it).
  int drawCalls() const { return drawCalls_; }
  // Times the shadow map was drawn, since the start.
  int shadowRedraws() const { return shadowRedraws_; }
  // Triangles the meshes and figures of the last Render (and RenderOverUi after it) drew, shadow passes included.
  long long triangles() const { return triangles_; }

 private:
  static constexpr int kMeshKinds = 5;
  struct MeshInstance {
    float model[16];
    float normal[9];
    float color[4];
    float params[4];  // lit (0 or 1), surface, primitive kind, unused
  };
  struct Collected {
    engine::PrimitiveMesh kind;
    size_t surface;
    bool opaque;
    float viewDistance;
    // The sphere around it, and whether that touches the camera's view.
    engine::Vec3 centre;
    float radius;
    bool visible;
    bool coarse;  // small on screen: drawn with the coarse mesh
    MeshInstance instance;
  };
  struct MeshLighting {
    engine::Mat4 viewProjection{1.f}, shadowMatrix{1.f};
    bool shadowed = false, fog = false;
    float shadowTexel = 0.f;
    engine::Vec3 sky{0.f}, ground{0.f};
    int directionalCount = 0, pointCount = 0;
    std::array<float, 3 * kMaxDirectionalLights> directions{}, colors{};
    std::array<float, 3 * kMaxPointLights> pointPositions{};
    std::array<float, 4 * kMaxPointLights> pointColors{};
  };
  struct ParticleInstance {
    float position[3];
    float size;
    float color[4];
  };
  struct LineVertex {
    float position[3];
    float color[4];
  };
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    float radius = 0.f;  // of the sphere around the mesh's vertices
  };

  void DrawCamera(engine::Runtime& runtime, engine::Camera& camera, int width, int height);
  // Clears depth, and colour to a plain sky; a gradient sky is drawn after the opaque meshes instead.
  void ClearForSky(engine::Runtime& runtime, const engine::Camera& camera);
  void DrawSky(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection);
  // Collects the camera's meshes, draws the shadow map when it is due, and draws the opaque meshes.
  void DrawMeshes(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection, float aspect);
  // What a pass over the collected instances draws: the opaque lit ones within the sun's view into the shadow
  // map, or the opaque or the see-through ones within the camera's view shaded, each surface in its own program.
  enum class BatchPass { Shadow, Opaque, SeeThrough };
  // Draws the collected instances in batches of one surface, kind and detail; the shadow pass with the
  // casters' program bound.
  void DrawBatches(BatchPass pass, engine::Runtime& runtime, const engine::Camera& camera);
  // A shaded pass with the depth test and back faces culled.
  void DrawShadedBatches(BatchPass pass, engine::Runtime& runtime, const engine::Camera& camera);
  // The see-through meshes DrawMeshes collected, farthest first, over the opaque ones and the sky.
  void DrawSeeThroughMeshes(engine::Runtime& runtime, const engine::Camera& camera);
  // Draws the shadow map's casters, unless the map already holds them as they stand.
  void DrawShadowCasters(engine::Runtime& runtime, const engine::Camera& camera, float aspect);
  // A hash of the sun's view of the map and of every caster in it, kind and placement.
  uint64_t CasterSignature() const;
  // The lights, ambient and shadow of one camera's meshes, gathered once for its programs.
  void PrepareLighting(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection, bool shadowed);
  void UseMeshProgram(GLuint program, engine::Runtime& runtime, const engine::Camera& camera);
  // The lit mesh program for `shading`, built on its first use.
  GLuint MeshProgram(const MeshShading& shading);
  // The surface's baked tiles on texture units 2 and 3, for `program` (in use).
  void BindSurfaceTiles(GLuint program, engine::Surface surface);
  // The strongest few directional lights, strongest first, once a frame.
  void GatherDirectionalLights(engine::Runtime& runtime);
  // Whether this frame's 3D view needs a picture of its own before it reaches the window.
  bool NeedsTarget(engine::Runtime& runtime) const;
  // Brings the off-screen picture to `framebuffer`, smoothing its edges on high quality.
  void Resolve(GLuint framebuffer, int width, int height);
  // The clip rectangle in the 3D view's pixels, scissoring what follows; off without a clip.
  void ApplyClip(float scale) const;
  // A pass over the whole picture drawn so far: `program` reads it as "uPicture" and writes the other
  // buffer, which then holds the picture. The caller sets the program's other uniforms in between.
  void BeginPicturePass(GLuint program);
  void EndPicturePass();
  void DrawParticles(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection);
  void DrawDebugLines(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection);
  void ApplyImagePasses(const engine::Camera& camera);
  void SetFogUniforms(GLuint program, engine::Runtime& runtime, const engine::Camera& camera);

  bool ready_ = false;
  bool floor_ = false, shadowsAllowed_ = true;
  int drawCalls_ = 0;
  long long triangles_ = 0;
  bool smoothEdges_ = false;
  bool shadowDrawn_ = false;
  // What the shadow map holds (none: nothing yet), and how often it was drawn.
  std::optional<uint64_t> shadowSignature_;
  int shadowRedraws_ = 0;
  float scale_ = 1.f;
  std::optional<std::array<int, 4>> clip_;
  // The 3D view's size this frame.
  int viewWidth_ = 1, viewHeight_ = 1;
  float viewScale_ = 1.f;  // of the view's pixels to the window's
  // Where the 3D view draws this frame: the target's current picture or the window.
  GLuint drawFramebuffer_ = 0;
  GLuint shadowProgram_ = 0;
  std::unique_ptr<ShadowMap> shadow_;
  std::unique_ptr<FigureRenderer> figures_;
  std::unique_ptr<SurfaceTextures> surfaces_;
  // The lit mesh programs built so far (0 for one that failed), and the floor picture's.
  std::map<MeshShading, GLuint> meshPrograms_;
  GLuint flatProgram_ = 0;
  MeshLighting lighting_;
  GLuint skyProgram_ = 0, particleProgram_ = 0, circleProgram_ = 0, lineProgram_ = 0, edgeProgram_ = 0;
  GLuint emptyVao_ = 0, particleVao_ = 0, particleBuffer_ = 0, lineVao_ = 0, lineBuffer_ = 0;
  std::array<MeshBuffers, 2 * kMeshKinds> meshes_;  // each kind in full detail, then each coarse
  FrameTarget target_;
  // Scratch lists refilled every frame, kept to reuse their storage.
  std::vector<Collected> collected_;
  std::vector<MeshInstance> meshBatch_;
  std::vector<const engine::Light*> directional_;
  std::vector<std::pair<float, const engine::Light*>> points_;
  std::vector<LineVertex> lineVertices_;
  std::vector<std::pair<float, ParticleInstance>> particlesByDistance_;
  std::vector<ParticleInstance> particleInstances_;
  std::set<std::string> unknownPasses_;
};

}  // namespace frontend
