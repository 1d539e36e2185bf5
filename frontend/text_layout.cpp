/*
 * Turns UTF-8 text into positioned glyph rectangles: the text is decoded to code points, broken
 * into lines in font pixels, then placed in the box with y pointing up. Decoding comes first so
 * that widths and the shown-character limit count characters, not bytes. The whole text is laid
 * out even when part of it is shown, so lines do not move as more is revealed.
 */
#include "frontend/text_layout.h"

#include <string>

namespace frontend {
namespace {
using engine::TextAlignment;

float LineWidth(const FontAtlas& font, std::u32string_view line) {
  float w = 0.f;
  for (char32_t c : line) w += font.GlyphFor(c).advance;
  return w;
}

// Breaks at '\n', then wraps at spaces so each line fits `maxWidth` font pixels.
std::vector<std::u32string> BreakLines(const FontAtlas& font, const std::u32string& text, float maxWidth) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(U'\n', start);
    const std::u32string paragraph = text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    std::u32string line;
    size_t i = 0;
    // The <= lets an empty paragraph pass once, so even empty text yields one line and the
    // caller's lines.size() - 1 cannot wrap around.
    while (i <= paragraph.size()) {
      size_t space = paragraph.find(U' ', i);
      if (space == std::u32string::npos) space = paragraph.size();
      const std::u32string word = paragraph.substr(i, space - i);
      const std::u32string joined = line.empty() ? word : line + U' ' + word;
      // A word wider than the limit still gets a line to itself and runs over. With 10-pixel
      // glyphs and a limit of 45, "aa bb" measures 50 and splits in two.
      if (!line.empty() && LineWidth(font, joined) > maxWidth) {
        lines.push_back(line);
        line = word;
      } else {
        line = joined;
      }
      i = space + 1;
    }
    lines.push_back(line);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
    // A sequence cut off by the end of the text fails here. Complete, E2 82 AC builds up as 0x02,
    // 0x82, 0x20AC.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((next & 0xc0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3f);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips one byte, so decoding picks up again at the next valid lead byte.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::vector<GlyphQuad> LayoutText(const FontAtlas& font, std::string_view text, const engine::Rect& box, float fontSize,
                                  TextAlignment alignment, size_t shownCharacters) {
  std::vector<GlyphQuad> quads;
  const bool limited = shownCharacters != std::u32string::npos;
  if (fontSize <= 0.f || font.pixelHeight() <= 0.f) return quads;
  const float scale = fontSize / (font.ascent() - font.descent());
  const std::vector<std::u32string> lines = BreakLines(font, DecodeUtf8(text), box.size().x / scale);

  const float lineHeight = font.lineAdvance() * scale;
  const float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + fontSize;
  // The value counts along rows of three: 5 is column 2, row 1, right and middle.
  const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(alignment) / 3;     // 0 top, 1 middle, 2 bottom
  const float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;

  for (size_t n = 0; n < lines.size(); ++n) {
    const float width = LineWidth(font, lines[n]) * scale;
    float pen = column == 0 ? box.min.x : column == 1 ? box.center().x - width * 0.5f : box.max.x - width;
    const float baseline = top - font.ascent() * scale - lineHeight * static_cast<float>(n);
    for (char32_t c : lines[n]) {
      if (limited) {
        if (shownCharacters == 0) return quads;
        --shownCharacters;
      }
      const Glyph& g = font.GlyphFor(c);
      if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y) {
        GlyphQuad q;
        // Glyph boxes measure y downwards from the baseline, hence the swap: a boxMin.y of -20 at
        // scale 0.5 puts the top 10 above it.
        q.area.min = {pen + g.boxMin.x * scale, baseline - g.boxMax.y * scale};
        q.area.max = {pen + g.boxMax.x * scale, baseline - g.boxMin.y * scale};
        q.uvTopLeft = g.uvMin;
        q.uvBottomRight = g.uvMax;
        quads.push_back(q);
      }
      pen += g.advance * scale;
    }
    // Each break between two lines took one character: the space wrapped at, or the '\n'.
    if (limited && shownCharacters > 0) --shownCharacters;
  }
  return quads;
}

}  // namespace frontend
