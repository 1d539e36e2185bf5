/*
 * Saves the current framebuffer as a PNG, and picks out the queued screenshot requests whose
 * conditions are met. Neither part calls the other: TakeDue only hands requests over, and writing
 * them is left to its caller.
 */
#include "frontend/screenshot.h"

#include "frontend/gl_api.h"
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>

#include "platform/engine/base/log.h"
#include "platform/engine/render/camera.h"

namespace frontend {

bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows are packed without padding, as the row arithmetic below assumes. The setting stays
  // changed afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL rows run bottom up; a PNG's top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> flipped(pixels.size());
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                flipped.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row));
  // Blending can leave any alpha in the framebuffer; forcing it to 255 keeps the image from
  // showing as see-through.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (!stbi_write_png(file.c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
    engine::Log::Error("screenshot: cannot write " + file.string());
    return false;
  }
  engine::Log::Info("screenshot: wrote " + file.string());
  return true;
}

std::vector<engine::ScreenshotRequest> ScreenshotQueue::TakeDue(engine::Runtime& runtime) {
  std::vector<engine::ScreenshotRequest> due;
  // A request with both conditions needs both to hold, and one with neither is due at once. Due
  // requests leave the queue as they are copied out, so each is returned once.
  std::erase_if(pending_, [&](const engine::ScreenshotRequest& r) {
    if (r.atSeconds && runtime.time().time < *r.atSeconds) return false;
    if (!r.whileCameraOn.empty()) {
      const engine::SceneObject* object = runtime.FindObject(r.whileCameraOn);
      const auto* camera = object ? object->GetComponent<engine::Camera>() : nullptr;
      // A missing object or camera counts as not yet, so the request keeps waiting.
      if (!camera || !camera->isActiveAndEnabled()) return false;
    }
    due.push_back(r);
    return true;
  });
  return due;
}

}  // namespace frontend
