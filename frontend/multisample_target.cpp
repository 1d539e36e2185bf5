/*
 * Owns a framebuffer with multisampled colour and depth storage and averages it into a caller's
 * framebuffer. The constructor settles the sample count alone; the storage appears with the first
 * Resize, which must come before drawing or ResolveInto.
 */
#include "frontend/multisample_target.h"

#include <algorithm>
#include <string>

#include "platform/engine/base/log.h"

namespace frontend {

MultisampleTarget::MultisampleTarget(int samples) {
  GLint most = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Asking for 8 where the driver allows 4 gives 4; asking for 0 gives 1.
  samples_ = std::max(1, std::min(samples, static_cast<int>(most)));
}

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  // OpenGL ignores the deletion of name 0, so a second Release does nothing.
  framebuffer_ = color_ = depth_ = 0;
}

void MultisampleTarget::Resize(int width, int height) {
  if (width == width_ && height == height_ && framebuffer_) return;
  Release();
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine::Log::Error("renderer: the multisampled target of " + std::to_string(width) + "x" + std::to_string(height) +
                       " is incomplete");
  // No earlier binding is restored, so the caller binds its own framebuffer afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MultisampleTarget::ResolveInto(GLuint target) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  // A multisample resolve needs both rectangles to be the same size.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace frontend
