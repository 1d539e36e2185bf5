// Lays a label's text out in its rectangle: UTF-8 decoded, broken at '\n' and
// wrapped at spaces where a line would be wider than the rectangle (a word
// wider than the rectangle keeps a line of its own), each line placed by the
// alignment. Sizes are in canvas units: `fontSize` is the height from the
// lowest descender to the highest ascender.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/font_atlas.h"
#include "platform/engine/ui/ui_rect.h"
#include "platform/engine/ui/ui_widgets.h"

namespace frontend {

struct GlyphQuad {
  engine::Rect area;  // canvas units, y up
  engine::Vec2 uvTopLeft{0.f}, uvBottomRight{0.f};
};

std::u32string DecodeUtf8(std::string_view text);

// With `shownCharacters`, only the glyphs of the text's first that many
// characters are placed, each where it stands in the whole text's layout.
std::vector<GlyphQuad> LayoutText(const FontAtlas& font, std::string_view text, const engine::Rect& box, float fontSize,
                                  engine::TextAlignment alignment, size_t shownCharacters = std::u32string::npos);

}  // namespace frontend
