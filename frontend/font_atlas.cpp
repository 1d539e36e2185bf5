/*
 * Reads a font file whole, scales its vertical metrics to pixels and rasterises a fixed run of
 * characters into a square bitmap. Load returns the atlas only once packing has succeeded, so a
 * loaded atlas has an entry for every code from kFirst to kLast, and GlyphFor relies on that for
 * its index.
 */
#include "frontend/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/engine/base/log.h"

namespace frontend {

std::optional<FontAtlas> FontAtlas::Load(const std::filesystem::path& file, float pixelHeight) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  // The empty check comes first, since stb_truetype reads the data without being told its length.
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    engine::Log::Error("font: cannot read " + file.string());
    return std::nullopt;
  }
  FontAtlas atlas;
  atlas.pixelHeight_ = pixelHeight;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // Font units to pixels, chosen so that ascent minus descent equals pixelHeight.
  const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
  atlas.ascent_ = static_cast<float>(ascent) * scale;
  atlas.descent_ = static_cast<float>(descent) * scale;
  atlas.lineGap_ = static_cast<float>(gap) * scale;

  const int count = static_cast<int>(kLast - kFirst + 1);
  std::vector<stbtt_packedchar> packed(static_cast<size_t>(count));
  // Doubles the bitmap until every glyph fits.
  for (int size = 512; size <= 4096; size *= 2) {
    atlas.width_ = atlas.height_ = size;
    // Cleared for each try, as a failed one leaves glyphs behind.
    atlas.coverage_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps filtering from picking up a neighbouring glyph.
    if (!stbtt_PackBegin(&pack, atlas.coverage_.data(), size, size, 0, 1, nullptr)) break;
    // Must precede the packing. Glyphs take about twice the texels each way, while their quads
    // stay in plain pixels.
    stbtt_PackSetOversampling(&pack, 2, 2);
    const bool fits = stbtt_PackFontRange(&pack, ttf.data(), 0, pixelHeight, static_cast<int>(kFirst), count, packed.data());
    stbtt_PackEnd(&pack);
    if (!fits) continue;
    atlas.glyphs_.resize(packed.size());
    for (int i = 0; i < count; ++i) {
      float x = 0.f, y = 0.f;
      stbtt_aligned_quad q;
      // The pen starts at 0 for each glyph, so the box is relative to it and x ends up as the
      // advance.
      stbtt_GetPackedQuad(packed.data(), size, size, i, &x, &y, &q, 0);
      Glyph& g = atlas.glyphs_[static_cast<size_t>(i)];
      g.boxMin = {q.x0, q.y0};
      g.boxMax = {q.x1, q.y1};
      g.uvMin = {q.s0, q.t0};
      g.uvMax = {q.s1, q.t1};
      g.advance = x;
    }
    return atlas;
  }
  engine::Log::Error("font: cannot pack the glyphs of " + file.string());
  return std::nullopt;
}

const Glyph& FontAtlas::GlyphFor(char32_t c) const {
  if (c < kFirst || c > kLast) c = U'?';
  // The check above keeps the index in range: 'A' is 65 and reads entry 33.
  return glyphs_[c - kFirst];
}

}  // namespace frontend
