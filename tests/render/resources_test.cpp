/*
 * Checks how sprites and JSON documents are loaded by resource path, how pictures are painted from
 * their descriptions, and what is returned and logged when a file is missing or bad. The first
 * test reads the content folder the runtime already has. The others write small files with Write
 * and then call Local, which turns the runtime's Resources to that folder before anything is
 * loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/render/resources.h"
#include "tests/support/headless_fixture.h"

using engine::Resources;

namespace {
class ResourcesTest : public HeadlessTest {
 protected:
  // A content folder of its own inside the test's data folder.
  Resources& Local() {
    Resources& r = Resources::Of(runtime());
    r.SetContentFolder(dataFolder() / "content");
    return r;
  }
  // Takes a path below the resources folder, with its extension, while loading leaves the
  // extension out: Icons/dot.json is loaded as "Icons/dot". The stream is a temporary, so the file
  // is closed and complete when this returns.
  void Write(const std::string& path, const std::string& text) {
    const auto file = dataFolder() / "content" / "resources" / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
};
}  // namespace

TEST_F(ResourcesTest, TheGunPicturesComeFromTheContentFolder) {
  Resources& resources = Resources::Of(runtime());
  for (int gun = 0; gun < 5; ++gun) {
    SCOPED_TRACE(gun);
    auto sprite = resources.LoadSprite("LevelSelectionGunsRender/" + std::to_string(gun) + "/render");
    ASSERT_TRUE(sprite);
    // Sprites without a name of their own take the last part of their path.
    EXPECT_EQ(sprite->name, "render");
    ASSERT_TRUE(sprite->hasPicture());
    EXPECT_EQ(sprite->pixels.size(), static_cast<size_t>(sprite->width * sprite->height * 4));
    EXPECT_EQ(sprite->PixelAt(0, 0).a, 0.f) << "transparent around the gun";
    EXPECT_EQ(sprite->PixelAt(100, 50).a, 1.f) << "the receiver is drawn";
  }
  // Compares the pointers, not the pictures.
  EXPECT_EQ(resources.LoadSprite("LevelSelectionGunsRender/0/render"),
            resources.LoadSprite("LevelSelectionGunsRender/0/render"))
      << "loaded once, then shared";
}

TEST_F(ResourcesTest, PicturesArePaintedInOrderAndAColourOnlySpriteHasNoPicture) {
  // Blue all over, a half transparent red left half, then a green circle around (4, 2) that
  // reaches over both halves. A colour of three numbers gets an alpha of 1.
  Write("Icons/dot.json", R"({"picture": {"width": 8, "height": 4, "background": [0, 0, 1],
      "rectangles": [{"x": 0, "y": 0, "width": 4, "height": 4, "color": [1, 0, 0, 0.5]}],
      "circles": [{"x": 4, "y": 2, "radius": 2, "color": [0, 1, 0]}]}})");
  Write("Icons/plain.json", R"({"name": "Plain", "color": [0.2, 0.4, 0.6]})");
  Resources& resources = Local();
  auto dot = resources.LoadSprite("Icons/dot");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->name, "dot");
  EXPECT_EQ(dot->PixelAt(7, 3), (engine::Color{0.f, 0.f, 1.f, 1.f}));
  // The rectangle's alpha replaces that of the opaque background instead of blending with it. The
  // tolerance covers rounding to a byte.
  EXPECT_NEAR(dot->PixelAt(0, 0).a, 0.5f, 0.01f);
  EXPECT_EQ(dot->PixelAt(3, 1), (engine::Color{0.f, 1.f, 0.f, 1.f})) << "circles over rectangles";
  // The rim's pixels are covered in part: green mixed with the blue background, never darkened.
  const engine::Color rim = dot->PixelAt(5, 0);
  // The middle of pixel (5, 0) is about 2.12 from the circle's centre, just beyond the radius of
  // 2, so the circle covers it only in part and the shares of green and blue add up to 1.
  EXPECT_GT(rim.g, 0.2f);
  EXPECT_GT(rim.b, 0.2f);
  EXPECT_NEAR(rim.g + rim.b, 1.f, 0.02f);
  // Painted larger, the same picture keeps its layout and its rim stays one pixel soft.
  const std::vector<uint8_t> large = dot->Paint(4);
  ASSERT_EQ(large.size(), static_cast<size_t>(32 * 16 * 4));
  // Rows are 8 × 4 = 32 pixels of four bytes, with green second. Neither red nor blue has any
  // green in it, so this byte shows how far the circle covers a pixel.
  const auto green = [&](int x, int y) { return large[(static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4 + 1]; };
  EXPECT_EQ(green(16, 8), 255) << "the circle's centre";
  EXPECT_EQ(green(31, 15), 0) << "the background's corner";
  int soft = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) soft += green(x, y) > 10 && green(x, y) < 245 ? 1 : 0;
  // The radius is now 2 × 4 = 8, so the rim is 2π × 8, about 50 pixels long. A hard edge would
  // count too few and a small picture stretched to size too many.
  EXPECT_GT(soft, 25) << "partly covered pixels round the rim (about 50 long)";
  EXPECT_LT(soft, 100) << "and only there";
  auto plain = resources.LoadSprite("Icons/plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->name, "Plain");
  EXPECT_FALSE(plain->hasPicture());
  EXPECT_NEAR(plain->PixelAt(0, 0).g, 0.4f, 1e-6f);
}

TEST_F(ResourcesTest, MissingAndBadResourcesGiveNothingAndSayWhy) {
  Write("Icons/bad.json", R"({"picture": {"width": 8, "height": 4, "rectangles": [{"x": 0, "y": 0, "width": 2}]}})");
  Write("Icons/torn.json", R"({"name": )");
  // Deep enough to exhaust the stack of a reader that recurses without a limit.
  Write("Icons/deep.json", R"({"picture": )" + std::string(100000, '[') + std::string(100000, ']') + "}");
  // Valid JSON, but beyond the largest double, about 1.8e308.
  Write("Icons/huge.json", R"({"name": "Huge", "color": [1e380, 0, 0]})");
  Resources& resources = Local();
  struct Case {
    const char* path;
    const char* logged;
  };
  // The deep file is listed twice because its message is checked in two pieces: where it went
  // wrong, and why.
  const Case cases[] = {
      {"LevelSelectionGunsRender/9/render", "no resource at \"LevelSelectionGunsRender/9/render\""},
      {"Icons/bad", "bad.json: picture.rectangles[0].height: expected a value"},
      {"Icons/torn", "torn.json: not valid JSON"},
      {"Icons/deep", "deep.json: picture[0][0]"},
      {"Icons/deep", "nested deeper than 64 levels"},
      {"Icons/huge", "huge.json: color[0]: number out of range"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(resources.LoadSprite(c.path), nullptr) << c.path;
    EXPECT_TRUE(LogContains(c.logged)) << c.logged;
  }
}

TEST_F(ResourcesTest, AFolderLoadsInTheOrderOfItsFileNamesAndABadFileLoadsNothing) {
  // Written out of order, so that the order of creation cannot pass for the order of names.
  Write("Timeline/3/10_escape.json", R"({"n": 3})");
  Write("Timeline/3/00_intro.json", R"({"n": 1})");
  Write("Timeline/3/05_alarm.json", R"({"n": 2})");
  Write("Timeline/3/notes.txt", "not a timeline");
  Write("Timeline/4/00_intro.json", R"({"n": 1})");
  // One broken file empties the whole result, even though the file before it is good.
  Write("Timeline/4/01_broken.json", R"({"n": )");
  Resources& resources = Local();

  const std::vector<engine::JsonResource> level3 = resources.LoadAllJson("Timeline/3/");
  ASSERT_EQ(level3.size(), 3u);
  EXPECT_EQ(level3[0].name, "00_intro");
  EXPECT_EQ(level3[1].name, "05_alarm");
  EXPECT_EQ(level3[2].name, "10_escape");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(level3[i].document["n"], i + 1);

  EXPECT_TRUE(resources.LoadAllJson("Timeline/4/").empty());
  EXPECT_TRUE(LogContains("01_broken.json is bad"));
  // A missing folder also gives an empty list, so only the log tells it from a bad file.
  EXPECT_TRUE(resources.LoadAllJson("Timeline/7/").empty());
  EXPECT_TRUE(LogContains("no resource folder at \"Timeline/7/\""));
}
