// Screenshots: the pixels of the bound framebuffer written as a PNG, and the
// queue of requested shots, each taken once at the first frame shown at or
// after its game time, or while its camera is on (a shot without either: the
// first frame).
#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/objects/runtime.h"
#include "platform/engine/render/screenshot_request.h"

namespace frontend {

// Reads width x height pixels of the bound read framebuffer and writes them as
// an opaque RGBA PNG. False, with an error in the log, when the file cannot be written.
bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height);

class ScreenshotQueue {
 public:
  explicit ScreenshotQueue(std::vector<engine::ScreenshotRequest> requests) : pending_(std::move(requests)) {}
  // The shots due for the frame the runtime shows now; they leave the queue.
  std::vector<engine::ScreenshotRequest> TakeDue(engine::Runtime& runtime);
  const std::vector<engine::ScreenshotRequest>& pending() const { return pending_; }

 private:
  std::vector<engine::ScreenshotRequest> pending_;
};

}  // namespace frontend
