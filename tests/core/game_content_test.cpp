#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/game_content.h"
#include "platform/engine/io/atomic_file.h"

namespace {
namespace fs = std::filesystem;

// A copy of the shipped content in a temporary folder, one file of which a case edits.
class ContentCopy {
 public:
  ContentCopy() : folder_(fs::temp_directory_path() / ("sniper-content-" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::copy(DefaultContentFolder(), folder_, fs::copy_options::recursive);
  }
  ~ContentCopy() { fs::remove_all(folder_); }
  void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) {
    engine::Json doc = engine::Json::parse(*engine::ReadWholeFile(folder_ / file));
    change(doc);
    std::ofstream(folder_ / file) << doc.dump(1);
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(folder_ / file) << text; }
  // Puts text no JSON value prints as (a number beyond a double, deep nesting) where `change` put "@raw@".
  void EditRaw(const std::string& file, const std::function<void(engine::Json&)>& change, const std::string& raw) {
    Edit(file, change);
    std::string text = *engine::ReadWholeFile(folder_ / file);
    text.replace(text.find("\"@raw@\""), 7, raw);
    Write(file, text);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

std::string LoadError(const ContentCopy& copy) {
  try {
    LoadGameContent(copy.folder());
  } catch (const engine::ContentError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(GameContent, TheShippedContentLoadsWithEveryTable) {
  const GameContent c = LoadGameContent(DefaultContentFolder());
  EXPECT_GE(c.staticData.gunData.size(), 5u);
  EXPECT_GE(c.levels.size(), 3u);
  EXPECT_EQ(c.staticData.levelData.size(), c.levels.size());
  std::set<size_t> lengths;
  for (const GunsData& g : c.staticData.gunData) lengths.insert(g.upgradedata.scope.size());
  EXPECT_GT(lengths.size(), 1u) << "upgrade tables of different lengths";
}

TEST(GameContent, BrokenFilesFailNamingTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* what;
    std::function<void(ContentCopy&)> breakIt;
    std::string message;
  };
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  std::string tooDeepAt = "content/levels/level_00.json: gameplay.fogColor";
  for (int depth = 4; depth <= 65; ++depth) tooDeepAt += "[0]";  // fogColor is the third level; the 65th is refused
  const Case cases[] = {
      {"not JSON", [](ContentCopy& c) { c.Write("guns.json", "{\"guns\": ["); }, "content/guns.json: not valid JSON"},
      {"missing field", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"][2].erase("cashPrise"); }); },
       "content/guns.json: guns[2].cashPrise: expected an integer >= 0, but it is missing"},
      {"wrong type", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"][1]["damage"] = "high"; }); },
       "content/guns.json: guns[1].damage: expected a number in 0..100, found \"high\""},
      {"out of range", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["gameplay"]["totalEnemiesToDestroy"] = 0; }); },
       "content/levels/level_01.json: gameplay.totalEnemiesToDestroy: expected an integer in 1..100, found 0"},
      {"sky reference", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["gameplay"]["skybox"] = 9; }); },
       "content/levels/level_00.json: gameplay.skybox: expected an integer in 0..2, found 9"},
      {"missing level file", [](ContentCopy& c) { c.Edit("game.json", [](engine::Json& d) { d["levels"].push_back("levels/none.json"); }); },
       "content/game.json: levels[3]: expected the name of a file in content/"},
      {"bad colour", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["gameplay"]["fogColor"] = {2, 0, 0}; }); },
       "content/levels/level_02.json: gameplay.fogColor: expected a colour"},
      {"look limits inverted", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["gameplay"]["minY"] = 50; }); },
       "content/levels/level_02.json: gameplay.maxY: expected maxY >= minY"},
      {"no guns", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"] = engine::Json::array(); }); },
       "content/guns.json: guns: expected an array of at least 1 entries"},
      {"character kind", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][2]["kind"] = "Civilian"; }); },
       "content/levels/level_01.json: layout.characters[2].kind: expected one of ENEMEY, LOCAL, Other, CAR, Helper"},
      {"box size", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["boxes"][0]["size"] = {4, 0, 4}; }); },
       "content/levels/level_00.json: layout.boxes[0].size: expected three sizes above 0"},
      {"timeline track", [](ContentCopy& c) { c.Edit("resources/Timeline/BulletCamera/01_other_levels.json", [](engine::Json& d) { d["tracks"][0]["kind"] = "zoom"; }); },
       "content/resources/Timeline/BulletCamera/01_other_levels.json: tracks[0].kind"},
      {"number beyond a double",
       [](ContentCopy& c) { c.EditRaw("levels/level_00.json", [](engine::Json& d) { d["gameplay"]["fogDensity"] = "@raw@"; }, "1e380"); },
       "content/levels/level_00.json: gameplay.fogDensity: number out of range"},
      {"number beyond a double in an array",
       [](ContentCopy& c) { c.EditRaw("levels/level_00.json", [](engine::Json& d) { d["layout"]["boxes"][0]["position"][1] = "@raw@"; }, "-1e380"); },
       "content/levels/level_00.json: layout.boxes[0].position[1]: number out of range"},
      {"number beyond a float", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["boxes"][0]["position"] = {0, 1e39, 0}; }); },
       "content/levels/level_00.json: layout.boxes[0].position: expected [x, y, z] of numbers a float can hold"},
      {"nesting too deep",
       [&](ContentCopy& c) { c.EditRaw("levels/level_00.json", [](engine::Json& d) { d["gameplay"]["fogColor"] = "@raw@"; }, nested); },
       tooDeepAt + ": nested deeper than 64 levels"},
      {"level handler delay", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["levelHandler"]["delay"] = -1; }); },
       "content/levels/level_01.json: levelHandler.delay: expected a number in 0..60, found -1"},
      {"level handler flag", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["levelHandler"].erase("useEvent"); }); },
       "content/levels/level_00.json: levelHandler.useEvent: expected"},
      {"empty tip", [](ContentCopy& c) { c.Edit("game.json", [](engine::Json& d) { d["tips"].push_back(""); }); },
       "content/game.json: tips[5]: expected"},
      {"no layout", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d.erase("layout"); }); },
       "content/levels/level_02.json: layout: expected"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ContentCopy copy;
    k.breakIt(copy);
    EXPECT_NE(LoadError(copy).find(k.message), std::string::npos) << LoadError(copy);
  }
}

TEST(GameContent, AGunWithoutANameShowsGunAndAnEmptyUpgradeTableOffersNoStep) {
  ContentCopy copy;
  copy.Edit("guns.json", [](engine::Json& d) { d["guns"][0].erase("GunName"); });
  const GameContent c = LoadGameContent(copy.folder());
  EXPECT_EQ(c.staticData.gunData[0].GunName, "Gun");
  EXPECT_TRUE(c.staticData.gunData[4].upgradedata.magzine.empty());
  EXPECT_FLOAT_EQ(StatisticFill(100.f), 1.f);
  EXPECT_FLOAT_EQ(StatisticFill(50.f), 0.5f);
}
