// A font baked into one 8-bit coverage bitmap: the printable ASCII and
// Latin-1 characters of a TrueType file at one pixel height, with each glyph's
// box (pixels from the pen on the baseline, y down) and its place in the bitmap.
// Characters outside that range show as '?'. CPU only; the renderer uploads the bitmap.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/engine/base/math.h"

namespace frontend {

// The UI's font (fonts-dejavu-core).
inline constexpr const char* kUiFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Glyph {
  engine::Vec2 boxMin{0.f}, boxMax{0.f};  // pixels from the pen, y down
  engine::Vec2 uvMin{0.f}, uvMax{0.f};    // 0..1 of the bitmap, v down
  float advance = 0.f;                    // pixels
};

class FontAtlas {
 public:
  // Bakes the font; empty, with an error in the log, when the file cannot be read or used.
  static std::optional<FontAtlas> Load(const std::filesystem::path& file, float pixelHeight = 48.f);

  const Glyph& GlyphFor(char32_t character) const;
  float pixelHeight() const { return pixelHeight_; }
  // Above and below the baseline (descent is negative), and the gap between lines, in pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineAdvance() const { return ascent_ - descent_ + lineGap_; }

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& coverage() const { return coverage_; }  // rows from the top

 private:
  static constexpr char32_t kFirst = 32, kLast = 255;
  float pixelHeight_ = 0.f, ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> coverage_;
  std::vector<Glyph> glyphs_;  // kFirst..kLast
};

}  // namespace frontend
