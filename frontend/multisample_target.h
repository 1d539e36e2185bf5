// A multisampled colour and depth buffer of the window's size: the scene is
// drawn into it for smooth edges, then resolved into a plain picture with one
// blit. Needs a current OpenGL 3.3 context.
#pragma once

#include "frontend/gl_api.h"

namespace frontend {

class MultisampleTarget {
 public:
  // At most `samples` samples a pixel (fewer when the driver allows fewer).
  explicit MultisampleTarget(int samples);
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // (Re)creates the buffers when the size changed.
  void Resize(int width, int height);
  GLuint framebuffer() const { return framebuffer_; }
  // Averages the samples into `target` (the same size).
  void ResolveInto(GLuint target) const;

 private:
  void Release();
  int samples_;
  int width_ = 0, height_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace frontend
