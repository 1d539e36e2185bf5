/*
 * Tests the preferences store through the file it leaves in the data folder. Most tests set values
 * through the runtime's store, then read the file directly or relaunch and ask the newly loaded
 * store. Others put a damaged, odd or unreadable file in place first and check whether the load
 * keeps it aside, leaves its entries alone or throws. FileFaults swaps single file calls for
 * failing or counting ones, so a test saves the real calls before it replaces them if it needs
 * them again.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/data_folder.h"
#include "platform/engine/io/json.h"
#include "platform/engine/io/preferences.h"
#include "tests/support/file_faults.h"
#include "tests/support/headless_fixture.h"

using PreferencesTest = HeadlessTest;

namespace {
// The copies of `file` kept aside, oldest first.
std::vector<std::filesystem::path> KeptAside(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> kept;
  // Sorting by name gives the order of age only because the names the store chooses after this
  // prefix sort in the order the copies were made.
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().starts_with(prefix)) kept.push_back(e.path());
  std::sort(kept.begin(), kept.end());
  return kept;
}
}  // namespace

TEST_F(PreferencesTest, TypedValuesPersistAcrossLaunchesAndMissingOrMistypedKeysGiveTheDefault) {
  auto& prefs = runtime().preferences();
  EXPECT_EQ(prefs.GetInt("coins", 100), 100);
  prefs.SetInt("coins", 250);
  prefs.SetFloat("Sound", 0.25f);
  prefs.SetString("name", "x");
  prefs.SetInt("gone", 1);
  prefs.DeleteKey("gone");
  Relaunch();
  // The store is asked for again after the relaunch instead of using prefs, which belongs to the
  // launch before.
  auto& again = runtime().preferences();
  EXPECT_EQ(again.GetInt("coins"), 250);
  EXPECT_FLOAT_EQ(again.GetFloat("Sound"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "x");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetFloat("coins", 7.f), 7.f);  // stored as an integer
  EXPECT_EQ(again.GetInt("name", -1), -1);
}

// The store keeps its document between writes and changes entries in place:
// the file must still hold exactly the entries and types of the values.
TEST_F(PreferencesTest, TheFileFollowsEveryChangeOfAValueItsTypeAndTheKeys) {
  const auto written = [&] {
    // A missing file parses as JSON null, which equals none of the expected objects, so the
    // comparison fails instead of the parse throwing.
    return engine::Json::parse(engine::ReadWholeFile(runtime().preferences().file()).value_or("null"));
  };
  const auto entry = [](const char* type, engine::Json value) { return engine::Json{{"type", type}, {"value", value}}; };
  auto& prefs = runtime().preferences();
  prefs.SetInt("coins", 1);
  prefs.SetInt("coins", 2);
  prefs.SetFloat("Sound", 0.5f);
  prefs.SetString("Sound", "loud");
  prefs.SetInt("Sound", 3);
  prefs.SetInt("gone", 1);
  prefs.DeleteKey("gone");
  // Sound went from float to string to int, yet it must have one entry with the last type and
  // value, and the deleted key must leave none.
  EXPECT_EQ(written(), (engine::Json{{"Sound", entry("int", 3)}, {"coins", entry("int", 2)}}));
  prefs.SetFloat("Sound", 0.25f);
  EXPECT_EQ(written(), (engine::Json{{"Sound", entry("float", 0.25f)}, {"coins", entry("int", 2)}}));

  Relaunch();
  runtime().preferences().SetInt("coins", 9);
  const engine::Json expected = {{"Sound", entry("float", 0.25f)}, {"coins", entry("int", 9)}};
  EXPECT_EQ(written(), expected) << "a loaded store changes the entries it read";
  // Compares the text itself and not just the parsed values, so the one-space indent of dump(1) is
  // part of what is checked.
  EXPECT_EQ(engine::ReadWholeFile(runtime().preferences().file()).value_or(""), expected.dump(1));

  runtime().preferences().DeleteAll();
  runtime().preferences().SetString("name", "x");
  EXPECT_EQ(written(), (engine::Json{{"name", entry("string", "x")}}));
}

TEST_F(PreferencesTest, TheFileIsReadableByTheUserOnlyAndLeavesNoTemporaryFiles) {
  runtime().preferences().SetInt("a", 1);
  struct stat st{};
  ASSERT_EQ(stat(runtime().preferences().file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int files = 0;
  // The data folder's lock file is expected there and not counted, which leaves the preferences
  // file as the only one.
  for (auto& e : std::filesystem::directory_iterator(dataFolder()))
    files += e.is_regular_file() && e.path().filename() != engine::kDataFolderLockName;
  EXPECT_EQ(files, 1);
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const auto file = runtime().preferences().file();
  // The brackets balance, so this text is well-formed JSON and only its depth of 100000 makes it
  // unreadable; a shallow entry of type list is kept, as the next test shows.
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text : {std::string("{not json"), "{\"a\": {\"type\": \"list\", \"value\": " + nested + "}}"}) {
    SCOPED_TRACE(text.substr(0, 40));
    // Counted in each round, because the second text finds the first one's copy already there.
    const size_t keptBefore = KeptAside(file).size();
    { std::ofstream(file) << text; }
    // Cleared so that the message looked for below can only come from this round's load.
    engine::Log::Clear();
    Relaunch();
    EXPECT_FALSE(runtime().preferences().HasKey("a"));
    EXPECT_EQ(KeptAside(file).size(), keptBefore + 1);
    EXPECT_TRUE(LogContains("cannot be read"));
  }
}

TEST_F(PreferencesTest, EntriesTheStoreCannotHoldAreKeptUnchangedAndNumbersDoNotWrap) {
  const auto file = runtime().preferences().file();
  const engine::Json kept = engine::Json::parse(R"({
    "beyond int": {"type": "int", "value": 4294967296},
    "beyond 64 bits": {"type": "int", "value": 18446744073709551615},
    "fraction": {"type": "int", "value": 2.5},
    "beyond float": {"type": "float", "value": 1e300},
    "list": {"type": "list", "value": [1, "two", {"three": 3.25}]},
    "bare": 7,
    "no value": {"type": "int"}
  })");
  { std::ofstream(file) << kept.dump(); }
  Relaunch();
  auto& prefs = runtime().preferences();
  // Each key is present, yet both getters give the default. 4294967296 is 2 to the power 32 and
  // would wrap to 0 in a 32-bit int; 1e300 is far above the largest float, about 3.4e38.
  for (const auto& [key, entry] : kept.items()) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(prefs.HasKey(key));
    EXPECT_EQ(prefs.GetInt(key, -1), -1);
    EXPECT_EQ(prefs.GetFloat(key, -1.f), -1.f);
  }
  prefs.SetInt("coins", 5);
  prefs.DeleteKey("bare");
  const engine::Json written = engine::Json::parse(*engine::ReadWholeFile(file));
  // The expected file is the original with just the two edits made above, so a change to any entry
  // the store cannot hold shows up here.
  engine::Json expected = kept;
  expected.erase("bare");
  expected["coins"] = {{"type", "int"}, {"value", 5}};
  EXPECT_EQ(written, expected);
}

TEST_F(PreferencesTest, AFailedAtomicWriteLeavesTheOldFileAndReportsWhy) {
  const auto file = dataFolder() / "f.txt";
  ASSERT_TRUE(engine::WriteFileAtomically(file, "old"));
  // A child process whose file-size limit makes every write fail, as a full disk would.
  const pid_t child = fork();
  if (child == 0) {
    // Going past the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error that the code under test can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2, 2};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool wrote = engine::WriteFileAtomically(file, "a much longer new content", &error);
    // The child leaves through _exit, which runs no destructors or exit handlers, so it neither
    // tears down the fixture it shares with the parent nor reports test results. Its verdict
    // travels in the exit status.
    _exit(!wrote && error.find("cannot write") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The exit status means something only if the child ended by exiting, so that is checked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(*engine::ReadWholeFile(file), "old");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dataFolder()))
    files += e.is_regular_file() && e.path().filename() != engine::kDataFolderLockName;
  EXPECT_EQ(files, 1) << "the temporary file was left behind";
}

namespace {
// The content of a regular file; "<other>" for anything else.
std::string Text(const std::filesystem::path& file) {
  // symlink_status looks at a link itself, and the type is checked before anything is opened, so a
  // FIFO cannot block the test and a link is not read through.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file))) return "<other>";
  return engine::ReadWholeFile(file).value_or("<none>");
}

// Every file and link in `folder`, by name.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST_F(PreferencesTest, AFileThatCannotBeReadStopsTheLoadAtOnceAndIsLeftAsItIs) {
  const auto file = runtime().preferences().file();
  const auto elsewhere = dataFolder() / "elsewhere.json";
  const struct {
    const char* name;
    std::function<void()> make;
    const char* problem;
  } cases[] = {
      {"read error", [&] { runtime().preferences().SetInt("coins", 5); }, "cannot be read: Input/output error"},
      {"FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "is not a regular file"},
      {"symlink", [&] { std::filesystem::create_symlink(elsewhere, file); }, "is not a regular file"},
      {"folder", [&] { std::filesystem::create_directory(file); }, "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all also takes away the folder, FIFO or link that an earlier case put in the file's
    // place.
    std::filesystem::remove_all(file);
    { std::ofstream(elsewhere) << R"({"coins": {"type": "int", "value": 9}})"; }
    c.make();
    // Taken before the load and compared after it: the refusal may add no copy or temporary file
    // and may not change the content.
    const auto before = Entries(dataFolder());
    const std::string content = Text(file);
    // The file a link leads to holds valid preferences, so a store that followed it would load
    // without throwing and give false here. A load that waited on the FIFO would overrun the two
    // seconds.
    const bool refused = EndsWithin(std::chrono::seconds(2), [&] {
      FileFaults faults;
      if (std::string(c.name) == "read error") faults.calls().read = FileFaults::ReadFailsWithIoError;
      try {
        engine::Preferences loaded(file);
      } catch (const engine::DataError& e) {
        return std::string(e.what()) == "preferences " + file.string() + " " + c.problem;
      }
      return false;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(Entries(dataFolder()), before);
    EXPECT_EQ(Text(file), content);
    EXPECT_EQ(Text(elsewhere), R"({"coins": {"type": "int", "value": 9}})");
  }
}

// Each damaged file gets a name of its own, in the order they came; only the
// newest ten are kept.
TEST_F(PreferencesTest, EachDamagedFileIsKeptUnderANameOfItsOwnAndOnlyTheNewestTenStay) {
  const auto file = runtime().preferences().file();
  std::vector<std::string> texts;
  // Each relaunch finds one damaged file and moves it aside, which frees the name for the next. Of
  // 13 files the first three are dropped, so kept[0] is texts[3], "{damaged 103".
  for (int i = 0; i < 13; ++i) {
    texts.push_back("{damaged " + std::to_string(100 + i));
    { std::ofstream(file) << texts.back(); }
    Relaunch();
  }
  const std::vector<std::filesystem::path> kept = KeptAside(file);
  ASSERT_EQ(kept.size(), engine::kKeptAsideCopies);
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(Text(kept[i]), texts[texts.size() - kept.size() + i]);
  EXPECT_TRUE(LogContains("kept as " + kept.back().string() + ","));
}

TEST_F(PreferencesTest, ADamagedFileThatCannotBeMovedAsideStopsTheLoadAndIsNotReplaced) {
  const auto file = runtime().preferences().file();
  { std::ofstream(file) << "{damaged"; }
  FileFaults faults;
  faults.calls().rename = FileFaults::MoveAsideFails;
  engine::Log::Clear();
  // The load has to throw: a store that started empty would replace the damaged file, the only
  // copy, at its next write.
  EXPECT_THROW(engine::Preferences loaded(file), engine::DataError);
  EXPECT_FALSE(LogContains("kept as"));
  EXPECT_EQ(Text(file), "{damaged");
}

TEST_F(PreferencesTest, AFailedFolderSyncFailsTheWriteAndMarksTheStore) {
  auto& prefs = runtime().preferences();
  prefs.SetInt("coins", 1);
  EXPECT_FALSE(prefs.writeFailed());
  FileFaults faults;
  faults.calls().fsync = FileFaults::FolderSyncFails;
  std::string error;
  EXPECT_FALSE(engine::WriteFileAtomically(dataFolder() / "f.txt", "x", &error));
  EXPECT_NE(error.find("cannot sync the folder " + dataFolder().string()), std::string::npos) << error;
  // SetInt gives no result to check, so a failed write shows only in writeFailed and in the log.
  prefs.SetInt("coins", 2);
  EXPECT_TRUE(prefs.writeFailed());
  EXPECT_TRUE(LogContains("preferences: cannot sync the folder"));
}

namespace {
// Counts the files replaced (renames over a target), passing each to the real call.
engine::FileCalls g_realCalls;
int g_replacements = 0;
int CountingRename(const char* from, const char* to, unsigned flags) {
  // Renames with any flag set are passed on without being counted.
  if (flags == 0) ++g_replacements;
  // Goes through the saved calls; the table in use holds this very function, which would call
  // itself without end.
  return g_realCalls.rename(from, to, flags);
}
}  // namespace

TEST_F(PreferencesTest, OnlyChangesAreWrittenABatchWritesOnceAndAFailedWriteIsTriedAgain) {
  auto& prefs = runtime().preferences();
  FileFaults faults;
  // Saved before the rename is replaced, both for CountingRename and to restore fsync later.
  g_realCalls = faults.calls();
  faults.calls().rename = CountingRename;
  g_replacements = 0;

  prefs.SetInt("coins", 5);
  prefs.SetFloat("Sound", 0.5f);
  EXPECT_EQ(g_replacements, 2);
  prefs.SetInt("coins", 5);
  prefs.SetFloat("Sound", 0.5f);
  EXPECT_EQ(g_replacements, 2) << "a set to the value already held writes nothing";
  prefs.SetString("coins", "5");
  EXPECT_EQ(g_replacements, 3) << "another type is a change";

  {
    // Holds the writes back until it goes out of scope: the count stays at 3 inside the block and
    // reaches 4 after it.
    const engine::Preferences::Batch batch(prefs);
    prefs.SetInt("coins", 6);
    prefs.SetInt("level", 2);
    EXPECT_EQ(g_replacements, 3);
  }
  EXPECT_EQ(g_replacements, 4) << "a batch's changes go in one write";

  faults.calls().fsync = FileFaults::FolderSyncFails;
  prefs.SetInt("coins", 7);
  EXPECT_TRUE(prefs.writeFailed());
  faults.calls().fsync = g_realCalls.fsync;
  // Read after the failed write, so the check holds whether or not that attempt got as far as its
  // rename.
  const int before = g_replacements;
  prefs.SetInt("coins", 7);
  EXPECT_EQ(g_replacements, before + 1) << "after a failed write the same value is written again";
  Relaunch();
  EXPECT_EQ(runtime().preferences().GetInt("coins"), 7);
  EXPECT_EQ(runtime().preferences().GetInt("level"), 2);
}
