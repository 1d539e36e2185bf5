// Draws the model renderers (model_renderer.h) a camera shows, skinned
// figures and rigid parts alike: one instanced draw per mesh and level of
// detail, however many figures wear it, the joints and colours of all of
// them in one float texture (figure_shaders.h). A figure's level goes by its size on screen; shadows
// are cast by the coarsest level. Each mesh's vertices and index lists are
// uploaded the first time it is drawn and kept for the renderer's life.
// Needs a current OpenGL 3.3 (or ES 3.0) context for its whole life.
#pragma once

#include <map>
#include <vector>

#include "frontend/gl_program.h"
#include "frontend/scene_shaders.h"
#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/model.h"
#include "platform/engine/render/model_renderer.h"

namespace frontend {

class FigureRenderer {
 public:
  // `shadowFragmentSource`: the shadow casters' fragment stage.
  explicit FigureRenderer(const char* shadowFragmentSource);
  ~FigureRenderer();
  FigureRenderer(const FigureRenderer&) = delete;
  FigureRenderer& operator=(const FigureRenderer&) = delete;

  // False when a program failed to build (the log says which).
  bool ready() const { return ready_; }
  // The program that shades figures with the lit mesh shader's fragment stage
  // for `shading` (its surface plain), built the first time it is asked for;
  // 0 when it failed to build. The caller binds it and sets its lighting.
  GLuint ShadedProgram(const MeshShading& shading);
  // The floor picture's program: each primitive in its plain colour, unlit (kFlatFragmentSource).
  GLuint FlatProgram() const { return flatProgram_; }

  // Gathers the figures `camera` may show or that may cast shadows into its
  // view, and uploads their joints and colours. `pixelsPerMetre`: how many
  // pixels a metre covers one metre in front of the camera.
  void Collect(engine::Runtime& runtime, const engine::Camera& camera, const engine::Mat4& viewProjection,
               float pixelsPerMetre);
  bool empty() const { return runs_.empty(); }
  // The joints and colours of every collected figure, as uploaded this frame.
  const std::vector<float>& uploaded() const { return texels_; }
  struct Drawn {
    int calls = 0;
    long long triangles = 0;
  };
  // Draws the collected figures in view with `program` (from ShadedProgram), bound.
  Drawn DrawShaded(GLuint program);
  // Draws every collected figure into the bound shadow map.
  Drawn DrawShadow(const engine::Mat4& lightViewProjection);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    std::vector<GLsizei> levelFirst, levelCount;  // per level, into the index buffer
    int jointCount = 0, stride = 0;               // texels a figure takes
  };
  struct Figure {
    const engine::ModelMesh* mesh;
    bool visible;
    size_t level;
    const engine::ModelRenderer* renderer;
  };
  struct Run {  // figures of one mesh next to each other in the texture, by visibility and level
    const MeshBuffers* buffers;
    int first;  // texel of its first figure
    int count;
    bool visible;
    size_t level;
  };
  const MeshBuffers& BuffersFor(const engine::ModelMesh& mesh, int jointCount);
  // One instanced draw; the triangles it drew.
  long long Draw(const Run& run, size_t level, GLuint program);

  std::map<MeshShading, GLuint> shadedPrograms_;
  GLuint shadowProgram_ = 0, flatProgram_ = 0, texture_ = 0;
  bool ready_ = false;
  int textureRows_ = 0;
  std::map<const engine::ModelMesh*, MeshBuffers> meshes_;
  // Scratch lists refilled every frame, kept to reuse their storage.
  std::vector<Figure> figures_;
  std::vector<Run> runs_;
  std::vector<float> texels_;
  std::vector<engine::Mat4> joints_;
};

}  // namespace frontend
