/*
 * Loads the game's content and checks both the tables it yields and the errors it raises. The
 * failure cases work on a ContentCopy: the shipped folder is copied to a temporary place, a file
 * in it is changed, and LoadError turns the resulting ContentError into text to compare. The large
 * table in the middle holds one such change per row, with the message it must produce. The copies
 * made by one process share a single path, so one must be destroyed before the next is built. The
 * rows also lean on the shipped content itself, such as the number of levels and which character
 * has which behaviour.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "core/game_content.h"
#include "platform/engine/io/atomic_file.h"
#include "tests/support/file_faults.h"

namespace {
namespace fs = std::filesystem;

// A copy of the shipped content in a temporary folder, one file of which a case edits.
class ContentCopy {
 public:
  // The process id keeps test programs running at the same time apart, but within one process the
  // path is the same for each copy. A second ContentCopy built while the first is alive would
  // delete and replace the first one's files.
  ContentCopy() : folder_(fs::temp_directory_path() / ("sniper-content-" + std::to_string(getpid()))) {
    // Clears what an interrupted run with the same process id may have left. Without this,
    // fs::copy would fail on the first file that already exists, since no overwrite option is
    // given.
    fs::remove_all(folder_);
    // The recursive option brings along the subfolders, which the cases reach through names such
    // as levels/level_01.json.
    fs::copy(DefaultContentFolder(), folder_, fs::copy_options::recursive);
  }
  // Frees the shared path at the end of the scope, also when an EXPECT in it has failed, since a
  // failed EXPECT does not leave the test.
  ~ContentCopy() { fs::remove_all(folder_); }
  // Reads the whole file, lets the callback alter the parsed document in place, and writes it all
  // back. The file must already exist and hold valid JSON. The callback takes a reference, so its
  // changes reach the text that is written.
  void Edit(const std::string& file, const std::function<void(engine::Json&)>& change) {
    engine::Json doc = engine::Json::parse(*engine::ReadWholeFile(folder_ / file));
    change(doc);
    // Opening the stream empties the file, so the reading above has to be finished by now. The
    // unnamed stream closes at the end of this statement, and a load that follows sees the
    // complete text.
    std::ofstream(folder_ / file) << doc.dump(1);
  }
  // Replaces the file's whole text without parsing it, which is how a case can store something
  // that is not JSON.
  void Write(const std::string& file, const std::string& text) { std::ofstream(folder_ / file) << text; }
  // Puts text no JSON value prints as (a number beyond a double, deep nesting) where `change` put "@raw@".
  void EditRaw(const std::string& file, const std::function<void(engine::Json&)>& change, const std::string& raw) {
    // The callback has to put the marker in as a string value, so that the document can still be
    // printed. With raw 1e380, the stored "fogDensity": "@raw@" ends up as "fogDensity": 1e380.
    Edit(file, change);
    std::string text = *engine::ReadWholeFile(folder_ / file);
    // The 7 characters are the five of the marker and its two quotes; leaving the quotes would
    // keep the value a string. Only the first marker is replaced, and if there is none, replace
    // throws std::out_of_range.
    text.replace(text.find("\"@raw@\""), 7, raw);
    Write(file, text);
  }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path folder_;
};

// Gives the loader's message, or an empty string when the content loads. An edit that the loader
// accepts therefore fails the comparison with an expected message. Exceptions of other types pass
// through and fail the test.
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
  // The table of broken files below edits guns[4], so it needs a fifth gun too.
  EXPECT_GE(c.staticData.gunData.size(), 5u);
  EXPECT_GE(c.levels.size(), 3u);
  EXPECT_EQ(c.staticData.levelData.size(), c.levels.size());
  // Collects the distinct numbers of scope upgrade steps. More than one means that at least two
  // guns differ, so the shipped data exercises tables of unequal length.
  std::set<size_t> lengths;
  for (const GunsData& g : c.staticData.gunData) lengths.insert(g.upgradedata.scope.size());
  EXPECT_GT(lengths.size(), 1u) << "upgrade tables of different lengths";
}

// A content file that cannot be read says why, not that it is bad JSON.
TEST(GameContent, AFileThatCannotBeReadIsReportedWithTheReadError) {
  {
    // This copy lives in a block of its own so that its folder is gone before the second copy
    // takes the same path.
    ContentCopy copy;
    // A directory under the file's name exists but cannot be read as a file, which gives a
    // different message from a file that is absent or holds bad JSON.
    fs::remove(copy.folder() / "guns.json");
    fs::create_directory(copy.folder() / "guns.json");
    EXPECT_EQ(LoadError(copy), "content/guns.json is not a regular file");
  }
  ContentCopy copy;
  // Declared after the copy, so the copying is done before a read is made to fail, and the faults
  // object is destroyed before the copy removes its folder.
  FileFaults faults;
  faults.calls().read = FileFaults::ReadFailsWithIoError;
  // The whole message is compared, including the content/ prefix that stands in place of the
  // temporary folder's path.
  EXPECT_EQ(LoadError(copy), "content/game.json cannot be read: Input/output error");
}

// Messages have the form file, field path, expectation: guns[2].cashPrise is the third gun's
// field, counted from 0. Some also give the value found, or say that the field is missing.
TEST(GameContent, BrokenFilesFailNamingTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* what;
    // Receives the copy itself, so a row can choose how to break it: Write for text that is not
    // JSON, Edit for a value that parses but breaks a rule, EditRaw for a value that cannot be
    // printed. 1e39 needs only Edit, because a double holds it and just a float, which ends near
    // 3.4e38, does not.
    std::function<void(ContentCopy&)> breakIt;
    // A std::string and not a const char*, because the nesting row joins its message at run time.
    std::string message;
  };
  // 100000 arrays inside one another, far beyond the 64 levels allowed. A reader that recursed
  // into them without a limit could run out of stack before it reported anything.
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  std::string tooDeepAt = "content/levels/level_00.json: gameplay.fogColor";
  // The root object is level 1, gameplay level 2 and the fogColor array level 3, so its first
  // element is level 4. Depths 4 to 65 add 62 times "[0]", which names the first array past the
  // limit.
  for (int depth = 4; depth <= 65; ++depth) tooDeepAt += "[0]";  // fogColor is the third level; the 65th is refused
  // Some expected texts depend on what ships: levels[20] is the pushed entry only while game.json
  // lists 20 levels, and tips[5] only while it has 5 tips. Adding either means changing the row.
  // The 106 of the ammo row is the new gain of 40 plus 66 from the gun's own value and its other
  // steps. Other rows sit right on a limit: timeOfcutscene set to 2 equals the delay of 2 and is
  // refused, because it has to be greater.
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
       "content/game.json: levels[20]: expected the name of a file in content/"},
      {"bad colour", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["gameplay"]["fogColor"] = {2, 0, 0}; }); },
       "content/levels/level_02.json: gameplay.fogColor: expected a colour"},
      {"look limits inverted", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["gameplay"]["minY"] = 50; }); },
       "content/levels/level_02.json: gameplay.maxY: expected maxY >= minY"},
      {"no guns", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"] = engine::Json::array(); }); },
       "content/guns.json: guns: expected an array of at least 1 entries"},
      {"two characters of one name",
       [](ContentCopy& c) {
         // The later of the two characters is the one reported, and the message points back to the
         // first holder of the name.
         c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["characters"][1]["name"] = d["layout"]["characters"][0]["name"]; });
       },
       "content/levels/level_00.json: layout.characters[1].name: expected a name of its own, not the name of layout.characters[0]"},
      {"more characters than the limit",
       [](ContentCopy& c) {
         c.Edit("levels/level_00.json", [](engine::Json& d) {
           // Has to be a reference: a plain Json would be a copy, and the entries added to it
           // would be lost. The loop stops at 2001 entries, one over the limit, which is the
           // number in the message. The added entries repeat characters[1] with whatever name it
           // has, so the message also shows that the count is judged before repeated names.
           engine::Json& list = d["layout"]["characters"];
           while (list.size() <= 2000) list.push_back(list[1]);
         });
       },
       "content/levels/level_00.json: layout.characters: expected at most 2000 characters (the game's limit), not 2001"},
      {"more objects than the limit",
       [](ContentCopy& c) {
         c.Edit("levels/level_00.json", [](engine::Json& d) {
           // Stops at 20001 boxes, which is over the limit whatever else the layout holds. The
           // limit covers the other kinds of object as well, so the reported total changes with
           // the shipped level, and the expected text ends before that number.
           engine::Json& list = d["layout"]["boxes"];
           while (list.size() <= 20000) list.push_back(list[0]);
         });
       },
       "content/levels/level_00.json: layout: expected at most 20000 boxes, props, barrels, bombs, drones, helicopters and "
       "characters in all (the game's limit), not "},
      {"no upgrade step", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"][4]["upgradedata"]["magzine"] = engine::Json::array(); }); },
       "content/guns.json: guns[4].upgradedata.magzine: expected an array of at least 1 entries"},
      {"step without a gain", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"][0]["upgradedata"]["scope"][1].erase("gain"); }); },
       "content/guns.json: guns[0].upgradedata.scope[1].gain: expected an integer in 1..100, but it is missing"},
      {"gains past 100", [](ContentCopy& c) { c.Edit("guns.json", [](engine::Json& d) { d["guns"][1]["upgradedata"]["ammo"][0]["gain"] = 40; }); },
       "content/guns.json: guns[1].upgradedata.ammo: expected gains that keep the statistic within 100 (the gun's own and every step's add up to 106)"},
      {"character kind", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][2]["kind"] = "Civilian"; }); },
       "content/levels/level_01.json: layout.characters[2].kind: expected one of ENEMEY, LOCAL, Other, CAR, Helper"},
      {"box size", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["boxes"][0]["size"] = {4, 0, 4}; }); },
       "content/levels/level_00.json: layout.boxes[0].size: expected three sizes above 0"},
      {"bomb radius", [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["bombs"][0]["radius"] = 0; }); },
       "content/levels/level_00.json: layout.bombs[0].radius: expected"},
      {"helicopter name", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["layout"]["helicopters"][0].erase("name"); }); },
       "content/levels/level_02.json: layout.helicopters[0].name: expected"},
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
      {"empty loading line", [](ContentCopy& c) { c.Edit("game.json", [](engine::Json& d) { d["loadingLines"][1] = ""; }); },
       "content/game.json: loadingLines[1]: expected"},
      {"no loading lines", [](ContentCopy& c) { c.Edit("game.json", [](engine::Json& d) { d.erase("loadingLines"); }); },
       "content/game.json: loadingLines: expected"},
      {"no layout", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d.erase("layout"); }); },
       "content/levels/level_02.json: layout: expected"},
      {"opening cut scene without a timeline",
       [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["gameplay"]["hasCutSceneOnStart"] = true; }); },
       "content/levels/level_00.json: gameplay.hasCutSceneOnStart: expected false, or a timeline in content/resources/Timeline/0/"},
      {"cut-scene timeline", [](ContentCopy& c) { c.Edit("resources/Timeline/2/00_opening.json", [](engine::Json& d) { d["tracks"][1]["binding"] = 3; }); },
       "content/resources/Timeline/2/00_opening.json: tracks[1].binding"},
      {"in-play cut scene ending before it starts",
       [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["cutScenes"]["inPlay"]["timeOfcutscene"] = 2; }); },
       "content/levels/level_01.json: cutScenes.inPlay.timeOfcutscene: expected more than delay (2)"},
      {"in-play cut scene without its timeline",
       [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["cutScenes"]["inPlay"]["cutSceneNo"] = 1; }); },
       "content/levels/level_01.json: cutScenes.inPlay.cutSceneNo"},
      {"cut-scene walker that is no character",
       [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["cutScenes"]["walkers"][0]["character"] = "Nobody"; }); },
       "content/levels/level_02.json: cutScenes.walkers[0].character: expected the name of a character of this level's layout"},
      {"roaming think times inverted",
       [](ContentCopy& c) { c.Edit("levels/level_00.json", [](engine::Json& d) { d["layout"]["characters"][1]["roaming"]["aiDelayMax"] = 1; }); },
       "content/levels/level_00.json: layout.characters[1].roaming.aiDelayMax: expected a number of seconds no smaller than aiDelayMin"},
      {"unknown action",
       [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][3]["actionSequence"]["actions"][1]["kind"] = "Shoot"; }); },
       "content/levels/level_01.json: layout.characters[3].actionSequence.actions[1].kind: expected \"MoveSplineAction\""},
      {"a path of one point",
       [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][3]["actionSequence"]["path"] = {{0, 0, 0}}; }); },
       "content/levels/level_01.json: layout.characters[3].actionSequence.path: expected an array of at least 2 entries"},
      {"roaming and a sequence at once",
       [](ContentCopy& c) {
         c.Edit("levels/level_01.json", [](engine::Json& d) {
           // This character already has an actionSequence, which the two rows above edit. The
           // roaming added here is complete and its aiDelayMin of 1 is below its aiDelayMax of 2,
           // so having both is the fault left to report. Braced pairs that start with a string
           // become a JSON object, while {{0, 0, 0}} in the path row becomes an array holding one
           // point.
           d["layout"]["characters"][3]["roaming"] = {{"patrolDistance", 5}, {"speed", 1}, {"aiDelayMin", 1}, {"aiDelayMax", 2}};
         });
       },
       "content/levels/level_01.json: layout.characters[3].actionSequence: expected either roaming or actionSequence, not both"},
      {"attacker's target", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][1]["attack"]["target"] = "Nobody"; }); },
       "content/levels/level_01.json: layout.characters[1].attack.target: expected \"player\" or the name of another character"},
      {"fleeing with nowhere to go", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][1]["attack"].erase("escape"); }); },
       "content/levels/level_01.json: layout.characters[1].attack.escape: expected"},
      {"resuming a patrol it lacks", [](ContentCopy& c) { c.Edit("levels/level_02.json", [](engine::Json& d) { d["layout"]["characters"][0].erase("patrol"); }); },
       "content/levels/level_02.json: layout.characters[0].attack.useSameWayPoint: expected a character with a patrol path to resume"},
      {"mission-2 target", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][0]["mission2"]["targets"][0] = "Guard"; }); },
       "content/levels/level_01.json: layout.characters[0].mission2.targets[0]: expected the name of another character"},
      {"mission-2 aiming time", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][0]["mission2"].erase("timeToKillEnemy"); }); },
       "content/levels/level_01.json: layout.characters[0].mission2.timeToKillEnemy: expected"},
      {"surface name", [](ContentCopy& c) { c.Edit("levels/level_03.json", [](engine::Json& d) { d["layout"]["boxes"][1]["surface"] = "marble"; }); },
       "content/levels/level_03.json: layout.boxes[1].surface: expected one of plain, grass, sand, snow, asphalt, concrete, facade, brick, "
       "container, crate, wood, metal, road, found \"marble\""},
      {"ground surface type", [](ContentCopy& c) { c.Edit("levels/level_03.json", [](engine::Json& d) { d["layout"]["ground"]["surface"] = 3; }); },
       "content/levels/level_03.json: layout.ground.surface: expected a string"},
      {"prop kind", [](ContentCopy& c) { c.Edit("levels/level_03.json", [](engine::Json& d) { d["layout"]["props"][0]["kind"] = "boat"; }); },
       "content/levels/level_03.json: layout.props[0].kind: expected one of tree, pine, rock, lamp, fence, car, truck, van, crane, container, tank, tower"},
      {"prop scale", [](ContentCopy& c) { c.Edit("levels/level_03.json", [](engine::Json& d) { d["layout"]["props"][0]["scale"] = 0; }); },
       "content/levels/level_03.json: layout.props[0].scale: expected a number in 0.05..50"},
      {"a drive of no points", [](ContentCopy& c) { c.Edit("levels/level_05.json", [](engine::Json& d) { d["layout"]["props"][0]["path"] = engine::Json::array(); }); },
       "content/levels/level_05.json: layout.props[0].path: expected an array of at least 1 entries"},
      {"riding no prop", [](ContentCopy& c) { c.Edit("levels/level_05.json", [](engine::Json& d) { d["layout"]["characters"][0]["ridesOn"] = "Bus"; }); },
       "content/levels/level_05.json: layout.characters[0].ridesOn: expected the name of a prop of the level"},
      {"riding while patrolling", [](ContentCopy& c) { c.Edit("levels/level_05.json", [](engine::Json& d) { d["layout"]["characters"][0]["patrol"] = {{0, 0, 0}}; }); },
       "content/levels/level_05.json: layout.characters[0].ridesOn: expected no roaming, actionSequence or patrol on a character that rides"},
      {"sun angles", [](ContentCopy& c) { c.Edit("levels/level_04.json", [](engine::Json& d) { d["gameplay"]["light"]["sunAngles"] = {10, 20, 30}; }); },
       "content/levels/level_04.json: gameplay.light.sunAngles: expected [pitch, yaw] in degrees"},
      {"sun too bright", [](ContentCopy& c) { c.Edit("levels/level_04.json", [](engine::Json& d) { d["gameplay"]["light"]["sunIntensity"] = 100; }); },
       "content/levels/level_04.json: gameplay.light.sunIntensity: expected a number in 0..8, found 100"},
      {"ambient colour", [](ContentCopy& c) { c.Edit("levels/level_04.json", [](engine::Json& d) { d["gameplay"]["light"]["ambientGround"] = "dark"; }); },
       "content/levels/level_04.json: gameplay.light.ambientGround: expected a colour"},
      {"sky without a horizon", [](ContentCopy& c) { c.Edit("levels/level_04.json", [](engine::Json& d) { d["gameplay"]["sky"].erase("horizon"); }); },
       "content/levels/level_04.json: gameplay.sky.horizon: expected"},
      {"two behaviours", [](ContentCopy& c) { c.Edit("levels/level_01.json", [](engine::Json& d) { d["layout"]["characters"][0]["attack"] = {{"shoot", true}}; }); },
       "content/levels/level_01.json: layout.characters[0].mission2: expected either attack or mission2"},
  };
  for (const Case& k : cases) {
    // Adds the row's name to a failure message, since the rows share the same EXPECT line.
    SCOPED_TRACE(k.what);
    // A fresh copy for each row, so that one row's damage cannot cause or hide the error of the
    // next. It is destroyed at the end of the pass, before the path is used again.
    ContentCopy copy;
    k.breakIt(copy);
    // Searches for the text and does not compare the whole, since many rows give only the start of
    // the message, up to "expected". The second LoadError runs only on failure, to show what the
    // loader said.
    EXPECT_NE(LoadError(copy).find(k.message), std::string::npos) << LoadError(copy);
  }
}

// A missing GunName is filled in, unlike a missing cashPrise, which the table above expects to be
// refused.
TEST(GameContent, AGunWithoutANameShowsGun) {
  ContentCopy copy;
  copy.Edit("guns.json", [](engine::Json& d) { d["guns"][0].erase("GunName"); });
  // Calls the loader directly, so a ContentError here would fail the test and not be turned into
  // text.
  const GameContent c = LoadGameContent(copy.folder());
  EXPECT_EQ(c.staticData.gunData[0].GunName, "Gun");
  // StatisticFill turns a statistic on the 0 to 100 scale into a fraction: 100 gives 1 and 50
  // gives 0.5.
  EXPECT_FLOAT_EQ(StatisticFill(100.f), 1.f);
  EXPECT_FLOAT_EQ(StatisticFill(50.f), 0.5f);
}
