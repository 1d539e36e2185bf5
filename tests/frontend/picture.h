// Screenshots read back for pixel checks.
#pragma once

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/engine/math.h"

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

