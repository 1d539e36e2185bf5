/*
 * Turns shader text into linked programs and manages the pair of framebuffers that pictures and
 * full-screen passes are drawn into. BuildProgram sends both stages through Compile, which adapts
 * the source with ShaderSourceFor, and then links them; a failure at either step logs the driver's
 * message and yields 0. FrameTarget owns its GL names until Release, so the context must still be
 * current when one is destroyed.
 */
#include "frontend/gl_program.h"

#include <vector>

#include "platform/engine/base/log.h"

namespace frontend {
namespace {
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so an empty log still reads back as a terminated string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  // Held in a local because textStart points into it until glShaderSource has copied the text.
  const std::string text = ShaderSourceFor(kThisGlDialect, source);
  const char* textStart = text.c_str();
  glShaderSource(shader, 1, &textStart, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("renderer: shader " + name + " does not compile: " + InfoLog(shader, false));
    // Deleted here, so the caller has nothing to free for a stage that returned 0.
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

std::string ShaderSourceFor(ShaderDialect dialect, std::string_view source) {
  // ES has no default precision for floats in fragment shaders, nor for the
  // sampler kinds below in any stage.
  static constexpr std::string_view kEsHeader =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler3D;\n"
      "precision highp sampler2DShadow;\n"
      "precision highp sampler2DArray;\n";
  static constexpr std::string_view kCoreHeader = "#version 330 core\n";
  // GLSL wants #version ahead of any code, so the source's own line has to go before a header is
  // put on. It is found only when nothing but white space precedes it.
  const size_t start = source.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && source.substr(start).starts_with("#version")) {
    const size_t end = source.find('\n', start);
    // A source that ends with its version line leaves an empty body.
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
  }
  std::string text(dialect == ShaderDialect::GlslEs300 ? kEsHeader : kCoreHeader);
  text += source;
  return text;
}

GLuint BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    // GL ignores the name 0, so this frees whichever stage did compile.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Still attached, the shaders are only marked for deletion; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("renderer: shader " + name + " does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLuint CreateTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels, GLint filter) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Under the default alignment of 4, a one-byte format 5 pixels wide would be read as 8 bytes a
  // row. The default is restored after the upload.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // GL's default minifying filter expects mipmaps, and only level 0 exists here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
  // Zero names are ignored, so this also works before the first Resize. Resetting them to 0
  // afterwards makes a repeated call harmless.
  glDeleteFramebuffers(2, framebuffers_);
  glDeleteTextures(2, textures_);
  glDeleteRenderbuffers(1, &depth_);
  framebuffers_[0] = framebuffers_[1] = textures_[0] = textures_[1] = depth_ = 0;
}

void FrameTarget::Resize(int width, int height) {
  // The framebuffer test makes Resize build when nothing exists yet, even if the size matches.
  if (width == width_ && height == height_ && framebuffers_[0]) return;
  Release();
  width_ = width;
  height_ = height;
  current_ = 0;
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(2, framebuffers_);
  for (int i = 0; i < 2; ++i) {
    textures_[i] = CreateTexture(GL_RGBA8, width, height, GL_RGBA, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures_[i], 0);
    // The same depth buffer goes on both framebuffers, so depth drawn into one is still there
    // after Swap.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      engine::Log::Error("renderer: the frame target of " + std::to_string(width) + "x" + std::to_string(height) + " is incomplete");
  }
  // Leaves framebuffer 0 bound, so a caller must bind the target itself before drawing into it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace frontend
