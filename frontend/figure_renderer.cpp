/*
 * Draws instanced figures whose joints and colours travel in one float texture. Collect comes
 * first in a frame: it picks levels, sorts the figures, cuts the sorted list into runs and uploads
 * the texels. DrawShaded and DrawShadow then walk those runs, and the vertex shader finds a
 * figure's texels from the run's first texel, the mesh's stride and the instance number. Texels
 * must therefore be packed in exactly the order the runs were cut in. Mesh buffers and shaded
 * programs are built on first use and kept until the destructor.
 */
#include "frontend/figure_renderer.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "frontend/figure_shaders.h"
#include "frontend/view_volume.h"
#include "platform/engine/render/render_registry.h"

namespace frontend {
namespace {
using engine::Mat4;
using engine::Vec3;

// A figure whose bounding sphere is at least this many pixels across is drawn in full, then at
// least the next figure in the next level; smaller ones in the coarsest.
constexpr float kLevelPixels[] = {160.f, 50.f};
// Units 0 to 3 hold the shaded meshes' picture, shadow map and surface tiles.
constexpr GLuint kFiguresUnit = 4;

// Joint and primitive numbers are stored as floats, so every field goes through the same float
// attribute call; the shader rounds them back to integers.
struct Vertex {
  float position[3];
  float normal[3];
  float joints[4];
  float weights[4];
  float primitive;
};

// Needs the mesh's vertex array and vertex buffer bound, because the attribute pointer records
// whichever GL_ARRAY_BUFFER is current.
void Attribute(GLuint location, int width, size_t offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, width, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}
}  // namespace

FigureRenderer::FigureRenderer(const char* shadowFragmentSource) {
  shadowProgram_ = BuildProgram("figure shadows", kFigureShadowVertexSource.c_str(), shadowFragmentSource);
  flatProgram_ = BuildProgram("figures, flat", kFigureVertexSource.c_str(), kFlatFragmentSource);
  // The programs a sunlit level needs, built now so that one that fails is known at once.
  ready_ = shadowProgram_ && flatProgram_ && ShadedProgram({0, 1, 0, false}) && ShadedProgram({0, 1, 0, true});
  // Only the name and sampling are set up here. Storage comes with the first upload in Collect,
  // since textureRows_ starts at zero.
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter expects mipmaps, without which the texture would be incomplete.
  // Nearest also suits 32-bit float texels, which ES 3.0 cannot filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

FigureRenderer::~FigureRenderer() {
  for (auto& [mesh, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteTextures(1, &texture_);
  // A program that failed to build is stored as 0, which glDeleteProgram ignores.
  for (const auto& [shading, program] : shadedPrograms_) glDeleteProgram(program);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(flatProgram_);
}

GLuint FigureRenderer::ShadedProgram(const MeshShading& shading) {
  const auto found = shadedPrograms_.find(shading);
  if (found != shadedPrograms_.end()) return found->second;
  const std::string name = "figures (" + std::to_string(shading.directionalLights) + " directional, " +
                           std::to_string(shading.pointLights) + " point lights" + (shading.shadows ? ", shadowed)" : ")");
  const GLuint program = BuildProgram(name, kFigureVertexSource.c_str(), MeshFragmentSource(shading).c_str());
  shadedPrograms_.emplace(shading, program);  // a failure is kept too, so it is reported once
  return program;
}

// Entries of a std::map do not move, so the pointers that runs_ keeps to earlier meshes' buffers
// survive the insertion of a new one. The joint count of the first figure seen is kept for the
// mesh, so all renderers sharing a mesh must have the same count.
const FigureRenderer::MeshBuffers& FigureRenderer::BuffersFor(const engine::ModelMesh& mesh, int jointCount) {
  auto found = meshes_.find(&mesh);
  if (found != meshes_.end()) return found->second;
  MeshBuffers& m = meshes_[&mesh];
  m.jointCount = jointCount;
  // Three matrix rows a joint and one colour a primitive: 20 joints and 3 primitives take 63
  // texels.
  m.stride = 3 * jointCount + static_cast<int>(mesh.primitives.size());
  // One vertex buffer for all primitives; each level's triangles of all primitives together.
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  for (size_t level = 0; level < mesh.levelCount(); ++level) {
    m.levelFirst.push_back(static_cast<GLsizei>(indices.size()));
    // Restarts for each level, because all levels index the same vertices. If the first primitive
    // has 100 vertices, index 5 of the second becomes 105 in every level.
    uint32_t base = 0;
    for (const engine::ModelPrimitive& p : mesh.primitives) {
      for (const uint32_t i : p.levels[level]) indices.push_back(base + i);
      base += static_cast<uint32_t>(p.positions.size());
    }
    m.levelCount.push_back(static_cast<GLsizei>(indices.size()) - m.levelFirst.back());
  }
  for (size_t k = 0; k < mesh.primitives.size(); ++k) {
    const engine::ModelPrimitive& p = mesh.primitives[k];
    for (size_t v = 0; v < p.positions.size(); ++v) {
      Vertex out{};
      for (int c = 0; c < 3; ++c) {
        out.position[c] = p.positions[v][c];
        out.normal[c] = p.normals[v][c];
      }
      for (size_t c = 0; c < 4; ++c) {
        out.joints[c] = p.skinned() ? static_cast<float>(p.joints[v][c]) : 0.f;
        // A rigid vertex hangs wholly on joint 0, so the same skinning shader moves it by the
        // figure's first matrix.
        out.weights[c] = p.skinned() ? p.weights[v][static_cast<int>(c)] : (c == 0 ? 1.f : 0.f);
      }
      out.primitive = static_cast<float>(k);
      vertices.push_back(out);
    }
  }
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vertices);
  glGenBuffers(1, &m.indices);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
  Attribute(0, 3, offsetof(Vertex, position));
  Attribute(1, 3, offsetof(Vertex, normal));
  Attribute(2, 4, offsetof(Vertex, joints));
  Attribute(3, 4, offsetof(Vertex, weights));
  Attribute(4, 1, offsetof(Vertex, primitive));
  // The vertex array records this binding, so it must be made while m.vao is bound; Draw then
  // binds only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return m;
}

void FigureRenderer::Collect(engine::Runtime& runtime, const engine::Camera& camera, const Mat4& viewProjection,
                             float pixelsPerMetre) {
  const Vec3 eye = camera.transform().position();
  const ViewVolume view(viewProjection);
  figures_.clear();
  for (const engine::ModelRenderer* r : engine::RenderRegistry::Of(runtime).modelRenderers()) {
    if (!camera.Draws(r->object().layer())) continue;
    const Vec3 centre = r->centre();
    // The sphere's diameter in pixels; the small floor avoids dividing by zero when the eye sits
    // at the centre. With radius 1 and 800 pixels per metre, distance 10 gives 160 pixels and
    // level 0, 20 gives 80 and level 1, 40 gives 40 and level 2.
    const float pixels = 2.f * r->radius() * pixelsPerMetre / std::max(glm::distance(eye, centre), 1e-3f);
    size_t level = 0;
    while (level < std::size(kLevelPixels) && pixels < kLevelPixels[level]) ++level;
    // A mesh with fewer levels uses its coarsest. It must have at least one, as the unsigned
    // subtraction would wrap at zero.
    level = std::min(level, r->mesh()->levelCount() - 1);
    // Figures out of view are kept with visible false, since their shadows may still fall into it.
    figures_.push_back({r->mesh(), view.Touches(centre, r->radius()), level, r});
  }
  // Each mesh's figures together: those in view first, by level, then those only casting shadows.
  std::stable_sort(figures_.begin(), figures_.end(), [](const Figure& a, const Figure& b) {
    // Comparing addresses only serves to group; the order between meshes carries no meaning.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.visible != b.visible) return a.visible;
    return a.level < b.level;
  });
  runs_.clear();
  texels_.clear();
  for (const Figure& f : figures_) {
    const MeshBuffers& m = BuffersFor(*f.mesh, static_cast<int>(f.renderer->jointCount()));
    const int first = static_cast<int>(texels_.size() / 4);
    // A new run starts whenever mesh, visibility or level changes. One mesh with figures in view
    // at levels 0, 0 and 1 and one figure out of view gives runs of 2, 1 and 1.
    if (runs_.empty() || runs_.back().buffers != &m || runs_.back().visible != f.visible || runs_.back().level != f.level)
      runs_.push_back({&m, first, 0, f.visible, f.level});
    ++runs_.back().count;
    // The matrices and colours written for a figure must add up to the mesh's stride, or each
    // later figure in the run would be read from the wrong texels.
    f.renderer->JointMatrices(joints_);
    // glm stores columns, so j[c][row] writes the matrix out by rows. The fourth row is left out,
    // as the shader needs only three.
    for (const Mat4& j : joints_)
      for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 4; ++c) texels_.push_back(j[c][row]);
    for (const engine::Color& c : f.renderer->colors())
      for (const float v : {c.r, c.g, c.b, c.a}) texels_.push_back(v);
  }
  if (texels_.empty()) return;
  const int texels = static_cast<int>(texels_.size() / 4);
  // Rounds up to whole rows, and the padding lets the upload read full ones. 20 figures of 63
  // texels make 1260, so 2 rows and 8192 floats.
  const int rows = (texels + kFigureTextureWidth - 1) / kFigureTextureWidth;
  texels_.resize(static_cast<size_t>(rows * kFigureTextureWidth * 4), 0.f);
  glActiveTexture(GL_TEXTURE0 + kFiguresUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The texture only grows. A smaller frame overwrites the upper rows and leaves old texels below,
  // which no run points at.
  if (rows > textureRows_) {
    textureRows_ = rows;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kFigureTextureWidth, rows, 0, GL_RGBA, GL_FLOAT, texels_.data());
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kFigureTextureWidth, rows, GL_RGBA, GL_FLOAT, texels_.data());
  }
  glActiveTexture(GL_TEXTURE0);
}

// The uniforms go to the program in use, so `program` must already be bound. The shadow program
// has no uJointCount; its location is -1, which glUniform1i ignores.
long long FigureRenderer::Draw(const Run& run, size_t level, GLuint program) {
  glUniform1i(glGetUniformLocation(program, "uFirst"), run.first);
  glUniform1i(glGetUniformLocation(program, "uStride"), run.buffers->stride);
  glUniform1i(glGetUniformLocation(program, "uJointCount"), run.buffers->jointCount);
  glBindVertexArray(run.buffers->vao);
  glDrawElementsInstanced(GL_TRIANGLES, run.buffers->levelCount[level], GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(static_cast<size_t>(run.buffers->levelFirst[level]) * sizeof(uint32_t)),
                          run.count);
  return static_cast<long long>(run.buffers->levelCount[level] / 3) * run.count;
}

// Binds the figures' texture again, so it does not depend on what was left on that unit since
// Collect. The matrix and lighting uniforms are the caller's to set.
FigureRenderer::Drawn FigureRenderer::DrawShaded(GLuint program) {
  Drawn drawn;
  glActiveTexture(GL_TEXTURE0 + kFiguresUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(program, "uFigures"), static_cast<GLint>(kFiguresUnit));
  for (const Run& run : runs_) {
    if (!run.visible) continue;
    drawn.triangles += Draw(run, run.level, program);
    ++drawn.calls;
  }
  return drawn;
}

FigureRenderer::Drawn FigureRenderer::DrawShadow(const Mat4& lightViewProjection) {
  Drawn drawn;
  if (runs_.empty()) return drawn;
  glUseProgram(shadowProgram_);
  glUniformMatrix4fv(glGetUniformLocation(shadowProgram_, "uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glActiveTexture(GL_TEXTURE0 + kFiguresUnit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(glGetUniformLocation(shadowProgram_, "uFigures"), static_cast<GLint>(kFiguresUnit));
  // A mesh's runs lie next to each other in the texture: one draw covers them all.
  for (size_t i = 0; i < runs_.size();) {
    // Merging works because the sort put a mesh's runs side by side with one stride. Runs of 2, 1
    // and 1 figures at texels 0, 126 and 189 become one draw of 4 from texel 0.
    Run whole = runs_[i];
    size_t k = i + 1;
    for (; k < runs_.size() && runs_[k].buffers == whole.buffers; ++k) whole.count += runs_[k].count;
    drawn.triangles += Draw(whole, whole.buffers->levelCount.size() - 1, shadowProgram_);
    ++drawn.calls;
    i = k;
  }
  return drawn;
}

}  // namespace frontend
