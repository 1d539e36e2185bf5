// Captions last their seconds of real time, and a sound from off screen names its side.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/caption_lines.h"
#include "tests/support/headless_fixture.h"

namespace {

class CaptionsTest : public HeadlessTest {};

TEST_F(CaptionsTest, ACaptionLastsItsRealSecondsAndTheSameTextReplacesIt) {
  auto& captions = runtime().system<engine::Captions>();
  time().timeScale = 0.f;  // paused: captions still run out
  captions.Show("[TYPING]", 0.5f);
  captions.Show("[GUNSHOT]", 2.f, engine::Vec3{1.f, 0.f, 0.f});
  StepFrames(15);
  captions.Show("[TYPING]", 0.5f);
  ASSERT_EQ(captions.Current().size(), 2u);
  EXPECT_EQ(captions.Current().back().text, "[TYPING]") << "shown again, it is the newest";
  StepFrames(40);
  ASSERT_EQ(captions.Current().size(), 1u);
  EXPECT_EQ(captions.Current().front().text, "[GUNSHOT]");
  StepFrames(90);
  EXPECT_TRUE(captions.Current().empty());
}

TEST(CaptionLines, ASoundFromOffScreenNamesItsSide) {
  const engine::ScreenView view;  // at the origin, looking along +Z
  const struct {
    std::optional<engine::Vec3> from;
    const char* line;
  } cases[] = {{std::nullopt, "[GUNSHOT]"},
               {engine::Vec3{0.f, 0.f, 10.f}, "[GUNSHOT]"},
               {engine::Vec3{-30.f, 0.f, 5.f}, "< [GUNSHOT]"},
               {engine::Vec3{30.f, 0.f, 5.f}, "[GUNSHOT] >"},
               {engine::Vec3{0.f, 0.f, -10.f}, "[GUNSHOT] BEHIND"}};
  for (const auto& c : cases) EXPECT_EQ(frontend::CaptionLine({"[GUNSHOT]", c.from, 1.0}, view), c.line);
}

engine::UiElement TextAt(float bottom, float top, float left = 0.f, float right = 1920.f, const char* text = "words") {
  engine::UiElement e;
  e.area = {{left, bottom}, {right, top}};
  e.label.shown = true;
  e.label.text = text;
  return e;
}

TEST(CaptionLines, CaptionsRiseAboveTheTextTheyWouldCover) {
  // A caption column 100 high between x 600 and 1300, wanted at 120.
  const struct {
    std::vector<engine::UiElement> texts;
    float bottom;
  } cases[] = {{{}, 120.f},
               {{TextAt(85.f, 195.f)}, 203.f},                                  // a cut scene's line
               {{TextAt(85.f, 195.f), TextAt(250.f, 290.f)}, 298.f},            // and a hint just above it
               {{TextAt(85.f, 195.f, 0.f, 500.f)}, 120.f},                      // beside the column
               {{TextAt(85.f, 195.f, 0.f, 1920.f, "")}, 120.f},                 // an empty label
               {{TextAt(300.f, 400.f)}, 120.f},                                 // above the column
               {{TextAt(85.f, 195.f), TextAt(190.f, 1050.f)}, 120.f}};          // no room under the top
  for (const auto& c : cases) EXPECT_EQ(frontend::CaptionsBottom(c.texts, 600.f, 1300.f, 120.f, 100.f), c.bottom);
}

}  // namespace
