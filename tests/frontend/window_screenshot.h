// A screenshot the window takes of a runtime, at a size, after `frames` frames
// (the second by default), at a graphics quality (high by default), with or
// without the sun's shadows, read back. With a `fixedDelta` above 0 each of
// those frames steps the game by that much instead of the wall time, so what
// moves is drawn in the same place however busy the machine is.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "tests/frontend/picture.h"

inline Picture WindowScreenshot(engine::Runtime& runtime, const std::filesystem::path& file, int width = 1280,
                                int height = 720, int frames = 2,
                                engine::GraphicsQuality graphics = engine::GraphicsQuality::High,
                                bool shadows = true, float fixedDelta = 0.f) {
  frontend::WindowOptions options;
  options.graphics = graphics;
  options.shadows = shadows;
  options.width = width;
  options.height = height;
  options.screenshots = {{file.string(), std::nullopt}};
  if (fixedDelta > 0.f) options.beforeStep = [fixedDelta](float) { return fixedDelta; };
  int shown = 0;
  EXPECT_EQ(frontend::RunWindow(runtime, options, [&] { return ++shown >= frames; }), 0);
  return Picture::Load(file);
}
