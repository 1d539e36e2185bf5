// OpenGL helpers shared by the renderers: shader programs built from source,
// and the frame target (colour textures with one depth buffer) a picture is
// drawn into before it reaches the window. Need a current OpenGL 3.3 context.
#pragma once

#include "frontend/gl_api.h"

#include <string>
#include <string_view>

namespace frontend {

// Shaders are written in the part of GLSL that 3.30 core and ES 3.00 share,
// and compiled with the version line (and, for ES, the default precisions)
// of the GL they run on.
enum class ShaderDialect { Glsl330Core, GlslEs300 };
#ifdef __EMSCRIPTEN__
inline constexpr ShaderDialect kThisGlDialect = ShaderDialect::GlslEs300;
#else
inline constexpr ShaderDialect kThisGlDialect = ShaderDialect::Glsl330Core;
#endif

// `source` with its own #version line (if any) replaced by `dialect`'s header.
std::string ShaderSourceFor(ShaderDialect dialect, std::string_view source);

// Every shader below is compiled through ShaderSourceFor(kThisGlDialect, ...).

// A linked program, or 0 with an error in the log naming `name`.
GLuint BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);

// A 2D texture clamped at its edges, filtered with `filter`; `pixels` rows tightly packed (may be null).
GLuint CreateTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels, GLint filter = GL_LINEAR);

// Two colour textures of the window's size sharing one depth buffer: a picture
// is drawn into one, and a full-screen pass reads it and writes the other.
class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // (Re)creates the textures when the size changed.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The buffer holding the current picture, and the other one.
  GLuint currentFramebuffer() const { return framebuffers_[current_]; }
  GLuint currentTexture() const { return textures_[current_]; }
  GLuint otherFramebuffer() const { return framebuffers_[1 - current_]; }
  // After a pass wrote the other buffer, it holds the current picture.
  void Swap() { current_ = 1 - current_; }

 private:
  void Release();
  int width_ = 0, height_ = 0;
  int current_ = 0;
  GLuint framebuffers_[2] = {0, 0};
  GLuint textures_[2] = {0, 0};
  GLuint depth_ = 0;
};

}  // namespace frontend
