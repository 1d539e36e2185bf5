/*
 * Lays out short strings with a baked font and checks the returned glyph quads by their
 * rectangles, without opening a window. The layout tests share one font, loaded on first use, and
 * compare either the quads themselves or their bounding box with the target rectangle. Coordinates
 * grow upwards, so the first line of a text has the largest y. The decoding test works on strings
 * alone and needs no font.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "frontend/font_atlas.h"
#include "frontend/text_layout.h"

using engine::Rect;
using engine::TextAlignment;
using frontend::FontAtlas;
using frontend::GlyphQuad;

namespace {
// Starts from an inside-out rectangle so that the first quad sets both corners. An empty list
// returns it unchanged, with min above max, so callers pass text with visible glyphs.
Rect Bounds(const std::vector<GlyphQuad>& quads) {
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const GlyphQuad& q : quads) {
    r.min = glm::min(r.min, q.area.min);
    r.max = glm::max(r.max, q.area.max);
  }
  return r;
}

const FontAtlas& Font() {
  // Baked on the first call and kept for the rest of the run, so references into it stay valid.
  // The font file has to load, since the optional is dereferenced directly.
  static const std::optional<FontAtlas> font = FontAtlas::Load(frontend::kUiFontFile);
  return *font;
}
}  // namespace

TEST(TextLayout, TheFontBakesAndAMissingFileIsReported) {
  ASSERT_TRUE(FontAtlas::Load(frontend::kUiFontFile));
  EXPECT_GT(Font().GlyphFor(U'W').advance, Font().GlyphFor(U'i').advance);
  // Compares addresses: both lookups must return the same glyph record, not two that look alike.
  EXPECT_EQ(&Font().GlyphFor(U'\u4e2d'), &Font().GlyphFor(U'?')) << "characters past Latin-1 show as '?'";
  EXPECT_FALSE(FontAtlas::Load("/nonexistent/font.ttf"));
}

TEST(TextLayout, AlignmentPlacesTheTextInsideItsRectangle) {
  const Rect box{{100.f, 100.f}, {900.f, 300.f}};
  const struct {
    TextAlignment alignment;
    int column, row;  // 0 start, 1 middle, 2 end (left to right, top to bottom)
  } cases[] = {{TextAlignment::TopLeft, 0, 0}, {TextAlignment::Center, 1, 1}, {TextAlignment::BottomRight, 2, 2},
               {TextAlignment::Top, 1, 0}, {TextAlignment::Left, 0, 1}};
  for (const auto& c : cases) {
    const Rect text = Bounds(frontend::LayoutText(Font(), "Hello", box, 40.f, c.alignment));
    SCOPED_TRACE(static_cast<int>(c.alignment));
    EXPECT_GE(text.min.x, box.min.x - 2.f);
    EXPECT_LE(text.max.x, box.max.x + 2.f);
    EXPECT_GE(text.min.y, box.min.y - 2.f);
    EXPECT_LE(text.max.y, box.max.y + 2.f);
    // The gap between the text and the edge or centre it is aligned to. For TopLeft with text
    // starting at x = 103 this is 3, within the tolerance of 6.
    const float x = c.column == 0 ? text.min.x - box.min.x : c.column == 1 ? text.center().x - box.center().x : box.max.x - text.max.x;
    EXPECT_NEAR(x, 0.f, 6.f);
    const float y = c.row == 0 ? box.max.y - text.max.y : c.row == 1 ? text.center().y - box.center().y : text.min.y - box.min.y;
    EXPECT_NEAR(y, 0.f, 12.f);
  }
}

TEST(TextLayout, LongLinesWrapAtSpacesAndNewlinesBreak) {
  const Rect narrow{{0.f, 0.f}, {200.f, 400.f}};
  const auto one = frontend::LayoutText(Font(), "alpha", narrow, 40.f, TextAlignment::TopLeft);
  const auto wrapped = frontend::LayoutText(Font(), "alpha beta gamma delta", narrow, 40.f, TextAlignment::TopLeft);
  EXPECT_LE(Bounds(wrapped).max.x, narrow.max.x + 1.f) << "wrapped lines fit the width";
  EXPECT_GT(Bounds(wrapped).size().y, 2.5f * Bounds(one).size().y) << "four words in 200 units take several lines";
  const auto broken = frontend::LayoutText(Font(), "a\nb", {{0.f, 0.f}, {2000.f, 400.f}}, 40.f, TextAlignment::TopLeft);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_NEAR(broken[0].area.min.x, broken[1].area.min.x, 3.f);
  EXPECT_GT(broken[0].area.min.y, broken[1].area.max.y) << "the second line sits below the first";
}

// A text typed out shows each of its characters where it stands in the whole
// text's layout: a word being typed at a line's end already sits on the next line.
TEST(TextLayout, ATypedPrefixStandsWhereItStandsInTheWholeText) {
  const Rect narrow{{0.f, 0.f}, {150.f, 400.f}};
  const std::string whole = "alpha beta gamma\ndelta";
  const auto all = frontend::LayoutText(Font(), whole, narrow, 40.f, TextAlignment::TopLeft);
  for (size_t typed : {size_t{0}, size_t{3}, size_t{8}, size_t{13}, size_t{18}, whole.size()}) {
    SCOPED_TRACE(typed);
    const auto part = frontend::LayoutText(Font(), whole, narrow, 40.f, TextAlignment::TopLeft, typed);
    // Spaces and newlines produce no quad, so 8 typed characters, "alpha be", give 7 glyphs.
    // Counting bytes works because the text is ASCII.
    const size_t glyphs = static_cast<size_t>(std::count_if(whole.begin(), whole.begin() + static_cast<long>(typed),
                                                            [](char c) { return c != ' ' && c != '\n'; }));
    ASSERT_EQ(part.size(), glyphs);
    for (size_t i = 0; i < part.size(); ++i) EXPECT_EQ(part[i].area, all[i].area) << i;
  }
  // Typed alone, "alpha be" would stay on the first line; in place its "be" starts the second.
  const auto alone = frontend::LayoutText(Font(), "alpha be", narrow, 40.f, TextAlignment::TopLeft);
  const auto inPlace = frontend::LayoutText(Font(), whole, narrow, 40.f, TextAlignment::TopLeft, 8);
  ASSERT_FALSE(alone.empty() || inPlace.empty());
  EXPECT_GT(alone.back().area.min.y, inPlace.back().area.max.y);
}

TEST(TextLayout, Utf8DecodesAndBadBytesBecomeReplacements) {
  EXPECT_EQ(frontend::DecodeUtf8("a\xc3\xa9\xe2\x82\xac"), U"a\u00e9\u20ac");
  // The literal is split after \xff because b is a hex digit and would be read as part of the
  // escape. The final \xc3 opens a two-byte sequence that never continues, and gives one
  // replacement.
  EXPECT_EQ(frontend::DecodeUtf8("\xff" "b\xc3"), U"\uFFFD" "b\uFFFD");
}
