// Screenshots read back for pixel checks.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "frontend/canvas_view.h"
#include "platform/engine/base/math.h"
#include "platform/engine/ui/ui_rect.h"

// An RGBA picture read back from a PNG, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  static Picture Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4);
    if (data) p.pixels.assign(data, data + static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    stbi_image_free(data);
    return p;
  }
  engine::Color At(int x, int y) const {
    const unsigned char* px = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, 1.f};
  }
  // A point in bottom-left pixels (as cameras and OpenGL count them).
  engine::Color AtFromBottom(engine::Vec2 p) const { return At(static_cast<int>(p.x), height - 1 - static_cast<int>(p.y)); }
};

inline float Distance(const engine::Color& a, const engine::Color& b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }


// The pixel of a canvas point in a picture of `view` (1280x720 unless given), bottom-left origin.
inline engine::Vec2 CanvasPixel(engine::Vec2 canvas, const frontend::CanvasView& view = {}) { return view.CanvasToDrawable(canvas); }

// White pixels (every channel above 0.8) inside a canvas rectangle of a picture of `view`.
inline int WhitePixels(const Picture& picture, const engine::Rect& canvasArea, const frontend::CanvasView& view = {}) {
  const engine::Vec2 a = CanvasPixel(canvasArea.min, view), b = CanvasPixel(canvasArea.max, view);
  int count = 0;
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      const engine::Color c = picture.AtFromBottom({static_cast<float>(x), static_cast<float>(y)});
      count += std::min({c.r, c.g, c.b}) > 0.8f ? 1 : 0;
    }
  return count;
}

// Pixels of the whole picture within `tolerance` of a colour in every channel.
inline int PixelsNear(const Picture& picture, const engine::Color& color, float tolerance = 0.05f) {
  int count = 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) count += Distance(picture.At(x, y), color) < tolerance ? 1 : 0;
  return count;
}

// Pixels inside a canvas rectangle of a picture of `view` (1280x720 unless given) within `tolerance` of a colour in every channel.
inline int PixelsNear(const Picture& picture, const engine::Rect& canvasArea, const engine::Color& color, float tolerance = 0.08f,
                      const frontend::CanvasView& view = {}) {
  const engine::Vec2 a = CanvasPixel(canvasArea.min, view), b = CanvasPixel(canvasArea.max, view);
  int count = 0;
  for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
      count += Distance(picture.AtFromBottom({static_cast<float>(x), static_cast<float>(y)}), color) < tolerance ? 1 : 0;
  return count;
}
