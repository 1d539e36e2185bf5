/*
 * Launches a DataManager on the test's data folder and checks what it makes of the save file
 * there: created if missing, loaded if sound, repaired if a field has one safe value, replaced if
 * damaged, and refused with an exception if it cannot be read or moved aside. A test plants a
 * file, calls Launch, then compares the manager's record with FileContent, which decodes the file
 * from disk. Coins live in the preferences, so they are checked apart: a missing save resets them,
 * a damaged one does not. A second manager destroys itself, so tests that launch repeatedly must
 * remove the previous one first.
 */
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "core/data_manager.h"
#include "core/sniper_constants.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/preferences.h"
#include "tests/support/file_faults.h"
#include "tests/support/headless_fixture.h"

namespace {
class DataManagerTest : public HeadlessTest {
 protected:
  // A manager configured as a scene would, before it loads the file.
  DataManager* Launch(const GameStaticDataContainer* staticData = nullptr, int totalLevel = 20) {
    DataManager* dm = nullptr;
    // The fields are set inside the build step because loading checks the record against them; set
    // after the first frame, they would come too late for that check.
    runtime().Build([&] {
      dm = runtime().CreateObject("DataManager")->AddComponent<DataManager>();
      dm->allStaticData = staticData;
      dm->totalLevel = totalLevel;
    });
    StepFrames(1);
    return dm;
  }
  void ClearDataFolder() {
    for (auto& e : std::filesystem::directory_iterator(dataFolder())) std::filesystem::remove(e.path());
  }
  // Decodes what is on disk, not what the manager holds in memory, so it shows whether a change
  // was really written. The file must exist. A text that does not decode fails the test and gives
  // an empty record.
  GameSaveData FileContent() {
    std::string error;
    auto data = DecodeGameSaveData(*engine::ReadWholeFile(SniperConstants::dataFilepath()), &error);
    EXPECT_TRUE(data) << error;
    return data.value_or(GameSaveData{});
  }
  std::filesystem::file_time_type Written() { return std::filesystem::last_write_time(SniperConstants::dataFilepath()); }
  // Counts the save and the copies kept aside, whose names contain the save's name too: 1 means
  // nothing was set aside, 2 means one original was kept.
  int SaveFileCount() {
    int n = 0;
    for (auto& e : std::filesystem::directory_iterator(dataFolder()))
      n += e.path().filename().string().find("dataFile.txt") != std::string::npos;
    return n;
  }
};
}  // namespace

TEST_F(DataManagerTest, FirstLaunchCreatesTheInitialRecordAndPreferences) {
  // Coins left over from before, so that the 0 expected below proves a reset.
  runtime().preferences().SetInt("coins", 900);
  DataManager* dm = Launch();
  EXPECT_TRUE(LogContains("Data File created"));
  const GameSaveData saved = FileContent();
  EXPECT_EQ(saved.totalLevelsUnlocked, 1);
  EXPECT_EQ(saved.selectedGun, 0);
  ASSERT_EQ(saved.gunsModels.size(), 1u);
  EXPECT_TRUE(saved.gunsModels.at("gun_0").update.empty());
  auto& prefs = runtime().preferences();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(prefs.GetInt("coins", -1), 0);
  EXPECT_EQ(prefs.GetInt("gun_0"), 1);
  EXPECT_EQ(prefs.GetInt("level_0"), 1);
  EXPECT_TRUE(prefs.HasKey("gunSelected_"));
  EXPECT_FALSE(dm->CheckGunLocked(0));
  EXPECT_TRUE(dm->CheckGunLocked(1));
}

TEST_F(DataManagerTest, ProgressSurvivesARelaunchAndDeletingTheFileResetsItAndTheCoins) {
  DataManager* dm = Launch();
  dm->NextLevelUnlock();
  // Written through the constant and read back below by its literal text, so the test also pins
  // the key that existing save files use.
  dm->UpdateGunsDataModelUpdate(0, SniperConstants::scope, 0);
  runtime().preferences().SetInt("coins", 500);
  Relaunch();
  dm = Launch();
  EXPECT_EQ(dm->GetTotalLevelsUnlocked(), 2);
  EXPECT_EQ(dm->GetGunsUpdate(0, "scopeUpdate"), 0);
  EXPECT_EQ(runtime().preferences().GetInt("coins"), 500);

  // A missing save counts as a first launch, so the 500 coins go together with the progress.
  std::filesystem::remove(SniperConstants::dataFilepath());
  Relaunch();
  dm = Launch();
  EXPECT_EQ(dm->GetTotalLevelsUnlocked(), 1);
  EXPECT_EQ(runtime().preferences().GetInt("coins", -1), 0);
}

TEST_F(DataManagerTest, UnlockingStopsAtTheLevelCountWithoutWriting) {
  DataManager* dm = Launch();
  // The record starts at 1 level, so the first unlock reaches the limit of 2 and the second has
  // nowhere to go.
  dm->totalLevel = 2;
  dm->NextLevelUnlock();
  EXPECT_EQ(FileContent().totalLevelsUnlocked, 2);
  // Stamps the file with a fixed old time. Any later write replaces the stamp, so the check needs
  // no waiting for the clock to move on.
  std::filesystem::last_write_time(SniperConstants::dataFilepath(), std::filesystem::file_time_type{});
  dm->NextLevelUnlock();
  EXPECT_EQ(dm->GetTotalLevelsUnlocked(), 2);
  EXPECT_EQ(Written(), std::filesystem::file_time_type{});

  dm->SetSelectedGun(0);  // unchanged, still written
  EXPECT_NE(Written(), std::filesystem::file_time_type{});
}

TEST_F(DataManagerTest, GunUnlockRaisesItsEventAtOnceForAnOwnedGunAndAFrameAfterTheWriteForANewOne) {
  DataManager* dm = Launch();
  int events = 0;
  dm->UnlockedGunEvent.AddListener([&] { ++events; });
  // Gun 0 is owned from the first record on, so the event comes within the call.
  dm->UnlockGunWithIndex(0);
  EXPECT_EQ(events, 1);

  dm->UnlockGunWithIndex(3);
  // Still 1, because the event for a new gun waits for the next frame although the file already
  // holds the gun.
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(FileContent().gunsModels.count("gun_3"));  // written before the call returned
  StepFrames(1);
  EXPECT_EQ(events, 2);
  EXPECT_FALSE(dm->CheckGunLocked(3));
}

TEST_F(DataManagerTest, UpgradeEntriesOfOwnedAndUnownedGuns) {
  DataManager* dm = Launch();
  // -1 means the gun is owned but has no step of this upgrade; -2 means the gun itself is not
  // owned. Step 0 is a real step, so neither case may read as 0.
  EXPECT_EQ(dm->GetGunsUpdate(0, "scopeUpdate"), -1);
  EXPECT_EQ(dm->GetGunsUpdate(2, "scopeUpdate"), -2);
  EXPECT_TRUE(LogContains("Unlock Gun First"));
  // An upgrade for a gun that is not owned is dropped. Creating an entry for it would hand out the
  // gun, since an entry in `gunsModels` is what makes a gun owned.
  dm->UpdateGunsDataModelUpdate(2, "scopeUpdate", 1);
  EXPECT_FALSE(FileContent().gunsModels.count("gun_2"));
  dm->UpdateGunsDataModelUpdate(0, "scopeUpdate", 0);
  EXPECT_EQ(dm->GetGunsUpdate(0, "scopeUpdate"), 0);
  EXPECT_EQ(FileContent().gunsModels.at("gun_0").update.at("scopeUpdate"), 0);
}

TEST_F(DataManagerTest, ASecondCopyDestroysItselfAndTheFirstKeepsItsState) {
  DataManager* first = Launch();
  // A mark to know the first manager by: it would be lost if the second copy took over.
  first->currentLevelSelected = 2;
  runtime().CreateObject("DataManager")->AddComponent<DataManager>();
  StepFrames(1);
  EXPECT_EQ(runtime().FindAll<DataManager>().size(), 1u);
  EXPECT_EQ(DataManager::Instance(), first);
  EXPECT_EQ(first->currentLevelSelected, 2);
}

TEST_F(DataManagerTest, UnreadableOrMistypedFilesAreKeptAsideAndPlayStartsOverKeepingTheCoins) {
  // A hundred thousand nested lists would exhaust the stack of a decoder that recurses without a
  // limit; the file must be reported as damaged instead of ending the process.
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  const std::string broken[] = {
      "",                                                          // empty
      "{\"$type\": \"GameSaveData\", \"gunsModels\": {",           // torn
      "{\"$type\": \"Other\", \"selectedGun\": 0}",                // another type
      "{\"$type\": \"GameSaveData\", \"gunsModels\": {}, \"selectedGun\": \"x\", \"totalLevelsUnlocked\": 1}",
      "{\"$type\": \"GameSaveData\", \"gunsModels\": {\"gun_0\": " + nested + "}, \"selectedGun\": 0, \"totalLevelsUnlocked\": 1}",
      "{\"$type\": \"GameSaveData\", \"gunsModels\": {\"gun_0\": {\"$type\": \"GunsModelData\", \"update\": {}}}, "
      "\"selectedGun\": 18446744073709551615, \"totalLevelsUnlocked\": 1}",  // beyond 64 bits
  };
  for (const std::string& text : broken) {
    SCOPED_TRACE(text.substr(0, 100));
    ClearDataFolder();
    { std::ofstream(SniperConstants::dataFilepath()) << text; }
    runtime().preferences().SetInt("coins", 700);
    // Without this, the word "unreadable" logged in an earlier round would satisfy the check of
    // this one.
    engine::Log::Clear();
    DataManager* dm = Launch();
    EXPECT_TRUE(LogContains("unreadable"));
    EXPECT_EQ(dm->GetTotalLevelsUnlocked(), 1);
    EXPECT_EQ(FileContent().gunsModels.count("gun_0"), 1u);
    // Unlike a missing save, a damaged one leaves the coins alone.
    EXPECT_EQ(runtime().preferences().GetInt("coins"), 700);
    EXPECT_EQ(SaveFileCount(), 2);  // the new file and the one kept aside
    // If this manager stayed, the next Launch would add a second copy that destroys itself, and
    // would return a pointer to it.
    runtime().DestroyNow(&dm->object());
  }
}

namespace {
// Two guns: gun 0 with two scope steps and one ammo step, gun 1 with no upgrade steps.
GameStaticDataContainer TwoGuns() {
  GameStaticDataContainer s;
  s.gunData.resize(2);
  // A saved step is an index into these lists, so scope allows 0 and 1 and ammo only 0. Gun 1 has
  // no lists, so any step saved for it is out of range.
  s.gunData[0].upgradedata.scope = {{100, 0}, {200, 1}};
  s.gunData[0].upgradedata.ammo = {{50, 0}};
  return s;
}

// Every field at the edge of its range: all three levels, the last scope step, the last gun.
GameSaveData EdgeRecord() {
  GameSaveData d;
  d.gunsModels["gun_0"].update = {{"scopeUpdate", 1}, {"ammoUpdate", 0}};
  d.gunsModels["gun_1"] = {};
  // The selected gun must be among the owned ones above, or loading would repair the selection and
  // the record would no longer load as saved.
  d.selectedGun = 1;
  d.totalLevelsUnlocked = 3;
  return d;
}
}  // namespace

TEST_F(DataManagerTest, ARecordWithinTheContentLoadsAsSaved) {
  const GameStaticDataContainer guns = TwoGuns();
  ASSERT_TRUE(engine::WriteFileAtomically(SniperConstants::dataFilepath(), EncodeGameSaveData(EdgeRecord())));
  DataManager* dm = Launch(&guns, 3);
  EXPECT_EQ(dm->dataContainer, EdgeRecord());
  EXPECT_FALSE(LogContains("unreadable"));
}

TEST_F(DataManagerTest, AFieldOutOfRangeMarksTheFileDamaged) {
  const GameStaticDataContainer guns = TwoGuns();
  struct Case {
    // The text expected in the log after "GameSaveData."; it names the place and, for some cases,
    // the value.
    const char* field;
    std::function<void(GameSaveData&)> change;
  };
  // Each case breaks one field of the edge record. The scope step goes from 1 to 2 where two steps
  // exist, and "gun_01" shows that a gun's number must be written in its plain form, even though
  // gun 1 exists. Indexing a missing key is enough to add an empty entry.
  const Case cases[] = {
      {"totalLevelsUnlocked: 0", [](GameSaveData& d) { d.totalLevelsUnlocked = 0; }},
      {"totalLevelsUnlocked: -5", [](GameSaveData& d) { d.totalLevelsUnlocked = -5; }},
      {"gunsModels[gun_2]", [](GameSaveData& d) { d.gunsModels["gun_2"]; }},
      {"gunsModels[gun_01]", [](GameSaveData& d) { d.gunsModels["gun_01"]; }},
      {"gunsModels[gun_-1]", [](GameSaveData& d) { d.gunsModels["gun_-1"]; }},
      {"gunsModels[sword]", [](GameSaveData& d) { d.gunsModels["sword"]; }},
      {"gunsModels[gun_0].update[scopeUpdate]: 2", [](GameSaveData& d) { d.gunsModels["gun_0"].update["scopeUpdate"] = 2; }},
      {"gunsModels[gun_0].update[ammoUpdate]: -1", [](GameSaveData& d) { d.gunsModels["gun_0"].update["ammoUpdate"] = -1; }},
      {"gunsModels[gun_1].update[muzzleUpdate]: 0", [](GameSaveData& d) { d.gunsModels["gun_1"].update["muzzleUpdate"] = 0; }},
      {"gunsModels[gun_0].update[laserUpdate]", [](GameSaveData& d) { d.gunsModels["gun_0"].update["laserUpdate"] = 0; }},
  };
  // The record of a first launch: gun 0 without upgrades and the default values elsewhere.
  GameSaveData initial;
  initial.gunsModels["gun_0"];
  for (const Case& k : cases) {
    SCOPED_TRACE(k.field);
    ClearDataFolder();
    GameSaveData record = EdgeRecord();
    k.change(record);
    ASSERT_TRUE(engine::WriteFileAtomically(SniperConstants::dataFilepath(), EncodeGameSaveData(record)));
    runtime().preferences().SetInt("coins", 700);
    engine::Log::Clear();
    DataManager* dm = Launch(&guns, 3);
    EXPECT_TRUE(LogContains(std::string("unreadable (GameSaveData.") + k.field));
    // None of the sound fields is carried over: the edge record's second gun, its selection and
    // its three levels are gone as well.
    EXPECT_EQ(dm->dataContainer, initial);
    EXPECT_EQ(runtime().preferences().GetInt("coins"), 700);
    EXPECT_EQ(SaveFileCount(), 2);  // the new file and the one kept aside
    runtime().DestroyNow(&dm->object());
  }
}

// A field with one safe repair is repaired and the rest of the record kept;
// the original is kept aside and the log names the field.
TEST_F(DataManagerTest, AFieldWithOneSafeRepairIsRepairedAndTheRestOfTheRecordKept) {
  const GameStaticDataContainer guns = TwoGuns();
  struct Case {
    const char* repair;
    std::function<void(GameSaveData&)> change;
    // Applied on top of `change`, so it only has to undo or complete what that left behind.
    std::function<void(GameSaveData&)> repaired;  // what the repair gives back, from the edge record
  };
  // Losing gun_0 brings it back without its upgrades, while the selection stays on gun 1, which is
  // still owned. With no guns at all two repairs follow from one record, and the log text checked
  // is that of the selection.
  const Case cases[] = {
      {"totalLevelsUnlocked: 9 is more than the game's 3 levels; set to 3", [](GameSaveData& d) { d.totalLevelsUnlocked = 9; },
       [](GameSaveData&) {}},
      {"selectedGun: gun 99 is not owned; set to gun 0", [](GameSaveData& d) { d.selectedGun = 99; },
       [](GameSaveData& d) { d.selectedGun = 0; }},
      {"selectedGun: gun -1 is not owned; set to gun 0", [](GameSaveData& d) { d.selectedGun = -1; },
       [](GameSaveData& d) { d.selectedGun = 0; }},
      {"gunsModels: gun_0 was missing; added", [](GameSaveData& d) { d.gunsModels.erase("gun_0"); },
       [](GameSaveData& d) { d.gunsModels["gun_0"] = {}; }},
      {"selectedGun: gun 1 is not owned; set to gun 0",  // no gun at all: gun 0 is added and selected
       [](GameSaveData& d) {
         d.gunsModels.clear();
         d.selectedGun = 1;
       },
       [](GameSaveData& d) {
         d.gunsModels = {{"gun_0", {}}};
         d.selectedGun = 0;
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.repair);
    ClearDataFolder();
    GameSaveData record = EdgeRecord();
    k.change(record);
    ASSERT_TRUE(engine::WriteFileAtomically(SniperConstants::dataFilepath(), EncodeGameSaveData(record)));
    engine::Log::Clear();
    DataManager* dm = Launch(&guns, 3);
    // The expected record is the edge record with the same damage and then the repair, so a field
    // that the repair should not have touched shows up as a difference.
    GameSaveData expected = EdgeRecord();
    k.change(expected);
    k.repaired(expected);
    // This stands in for the repair of the level count: 9 becomes 3 in the first case, and the 3
    // of the others stays.
    expected.totalLevelsUnlocked = std::min(expected.totalLevelsUnlocked, 3);
    EXPECT_EQ(dm->dataContainer, expected);
    EXPECT_EQ(FileContent(), expected) << "the repaired record is saved";
    EXPECT_TRUE(LogContains(std::string("repaired: GameSaveData.") + k.repair));
    EXPECT_FALSE(LogContains("unreadable"));
    EXPECT_EQ(SaveFileCount(), 2);  // the repaired file and the original kept aside
    runtime().DestroyNow(&dm->object());
  }
}

TEST_F(DataManagerTest, WithoutTheGunTableAnyNonNegativeGunAndStepLoads) {
  GameSaveData record;
  // Gun 0 has to be in the record, or loading would add it and the comparison would fail.
  record.gunsModels["gun_0"];
  // Without the table there is no upper bound to check against, so a high gun and a high step both
  // load.
  record.gunsModels["gun_7"].update["ammoUpdate"] = 30;
  record.selectedGun = 7;
  ASSERT_TRUE(engine::WriteFileAtomically(SniperConstants::dataFilepath(), EncodeGameSaveData(record)));
  EXPECT_EQ(Launch()->dataContainer, record);
}

TEST_F(DataManagerTest, AWriterKilledMidWriteLeavesTheOldOrTheNewFileNeverATornOne) {
  const std::string path = dataFolder() / "save.txt";
  // The same number goes into 2000 guns and the level count, so a mix of two versions cannot match
  // any single record. The size makes a write last long enough to be interrupted.
  auto record = [](int n) {
    GameSaveData d;
    for (int i = 0; i < 2000; ++i) d.gunsModels["gun_" + std::to_string(i)].update["ammoUpdate"] = n;
    d.totalLevelsUnlocked = n;
    return d;
  };
  // Version 0 is there before any writer starts, so a writer killed before its first write is done
  // still leaves a whole file to read.
  ASSERT_TRUE(engine::WriteFileAtomically(path, EncodeGameSaveData(record(0))));
  for (int round = 0; round < 12; ++round) {
    const pid_t writer = fork();
    if (writer == 0) {
      // The child never leaves this loop, so it cannot go on to run the rest of the test; only the
      // kill ends it.
      for (int n = 1;; ++n) engine::WriteFileAtomically(path, EncodeGameSaveData(record(n)));
    }
    // The wait grows from 3 ms in the first round to 21.7 ms in the last (3000 + 11 * 1700
    // microseconds), so the kills land at different points of a write.
    usleep(3000 + round * 1700);
    kill(writer, SIGKILL);
    // The file is read only after the writer is gone, so no write can still be under way.
    waitpid(writer, nullptr, 0);
    std::string error;
    auto data = DecodeGameSaveData(*engine::ReadWholeFile(path), &error);
    ASSERT_TRUE(data) << "round " << round << ": " << error;
    // Which version survived depends on timing, so the record is rebuilt from the number the file
    // itself holds.
    EXPECT_EQ(*data, record(data->totalLevelsUnlocked));
  }
}

TEST_F(DataManagerTest, ASaveThatCannotBeReadStopsTheStartAtOnceAndIsLeftAsItIs) {
  const std::string path = SniperConstants::dataFilepath();
  const auto elsewhere = dataFolder() / "elsewhere.txt";
  DataManager* first = Launch();
  // Two unlocked levels tell this save from a fresh one, which has 1, in the last check.
  first->NextLevelUnlock();
  runtime().DestroyNow(&first->object());
  const std::string good = *engine::ReadWholeFile(path);
  std::filesystem::copy_file(path, elsewhere);
  const struct {
    const char* name;
    std::function<void()> make;
    const char* problem;
  } cases[] = {
      {"read error", [] {}, "cannot be read: Input/output error"},
      {"FIFO",
       [&] {
         std::filesystem::remove(path);
         mkfifo(path.c_str(), 0600);
       },
       "is not a regular file"},
      {"symlink",
       [&] {
         std::filesystem::remove(path);
         // The link leads to a sound save, so it is refused for being a link and not for its
         // content.
         std::filesystem::create_symlink(elsewhere, path);
       },
       "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    // Counted after the case has set up its file, so the comparison below shows only what the
    // launch added or moved.
    const int files = SaveFileCount();
    // The limit catches a launch that waits on the FIFO, which has no writer.
    const bool refused = EndsWithin(std::chrono::seconds(2), [&] {
      FileFaults faults;
      if (std::string(c.name) == "read error") faults.calls().read = FileFaults::ReadFailsWithIoError;
      try {
        Launch();
      } catch (const engine::DataError& e) {
        return std::string(e.what()) == "save file " + path + " " + c.problem;
      }
      return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(SaveFileCount(), files);
    EXPECT_EQ(*engine::ReadWholeFile(elsewhere), good);
  }
  // Removes the link and not the file it leads to, which then takes its place as the save.
  std::filesystem::remove(path);
  std::filesystem::rename(elsewhere, path);
  EXPECT_EQ(Launch()->GetTotalLevelsUnlocked(), 2);
}

TEST_F(DataManagerTest, EachDamagedSaveIsKeptUnderANameOfItsOwn) {
  const std::string path = SniperConstants::dataFilepath();
  // Already in sorted order, as the comparison at the end needs.
  std::vector<std::string> texts = {"{first", "{second", "{third"};
  for (const std::string& text : texts) {  // one launch after another, within a second or two
    { std::ofstream(path) << text; }
    // Each launch sets the damaged text aside and writes a new save, which the next round
    // overwrites. Were two kept files given the same name, one of the texts would be missing at
    // the end.
    runtime().DestroyNow(&Launch()->object());
  }
  std::vector<std::string> kept;
  for (auto& e : std::filesystem::directory_iterator(dataFolder()))
    if (e.path().string() != path && e.path().string().find("dataFile.txt") != std::string::npos)
      kept.push_back(*engine::ReadWholeFile(e.path()));
  // A directory is listed in no fixed order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, texts);
}

TEST_F(DataManagerTest, ADamagedSaveThatCannotBeMovedAsideStopsTheStartAndIsNotReplaced) {
  const std::string path = SniperConstants::dataFilepath();
  { std::ofstream(path) << "{damaged"; }
  FileFaults faults;
  faults.calls().rename = FileFaults::MoveAsideFails;
  engine::Log::Clear();
  // Starting over here would write a new record over the only copy of the damaged one, so the
  // launch has to fail.
  EXPECT_THROW(Launch(), engine::DataError);
  // The log must not claim a copy that was never made.
  EXPECT_FALSE(LogContains("kept as"));
  EXPECT_EQ(*engine::ReadWholeFile(path), "{damaged");
  EXPECT_EQ(SaveFileCount(), 1);
}
