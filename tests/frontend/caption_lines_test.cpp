// Captions last their seconds of real time, and a sound from off screen names its side.
#include <gtest/gtest.h>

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

}  // namespace
