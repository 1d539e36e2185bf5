// A screenshot of the next frame the window shows of a runtime, read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/window_app.h"
#include "tests/frontend/picture.h"

inline Picture WindowScreenshot(engine::Runtime& runtime, const std::filesystem::path& file) {
  frontend::WindowOptions options;
  options.screenshots = {{file.string(), std::nullopt}};
  int frames = 0;
  EXPECT_EQ(frontend::RunWindow(runtime, options, [&] { return ++frames >= 2; }), 0);
  return Picture::Load(file);
}
