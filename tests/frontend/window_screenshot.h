// A screenshot the window takes of a runtime, at a size, after `frames` frames
// (the second by default), at a graphics quality (high by default), with or
// without the sun's shadows, read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "tests/frontend/picture.h"

inline Picture WindowScreenshot(engine::Runtime& runtime, const std::filesystem::path& file, int width = 1280,
                                int height = 720, int frames = 2,
                                engine::GraphicsQuality graphics = engine::GraphicsQuality::High,
                                bool shadows = true) {
  frontend::WindowOptions options;
  options.graphics = graphics;
  options.shadows = shadows;
  options.width = width;
  options.height = height;
  options.screenshots = {{file.string(), std::nullopt}};
  int shown = 0;
  EXPECT_EQ(frontend::RunWindow(runtime, options, [&] { return ++shown >= frames; }), 0);
  return Picture::Load(file);
}
