/*
 * Checks how a data folder is taken, closed to other users and cleaned, and how files are then
 * replaced in it. PrepareDataFolder either throws a DataError that names the folder or returns a
 * lock, and the folder stays held for as long as that lock lives. The tests build a folder in some
 * state, make the call, then compare the names and permission bits left on disk. The log is shared
 * by the whole process, so the test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/data_error.h"
#include "platform/engine/io/data_folder.h"
#include "platform/engine/objects/runtime.h"

namespace fs = std::filesystem;

namespace {
// A fresh folder under the temporary folder, removed afterwards.
class DataFolderTest : public ::testing::Test {
 protected:
  DataFolderTest() : root_(fs::temp_directory_path() / ("sniper-folder-" + std::to_string(std::random_device{}()))) {
    fs::create_directory(root_);
    // This setting belongs to the process, not to the fixture, and the destructor doesn't turn it
    // back on.
    engine::Log::SetEchoToStderr(false);
  }
  ~DataFolderTest() override {
    // The error_code overloads keep a failed cleanup from throwing out of a destructor. Owner
    // rights are restored first, since a folder without them can't be emptied by an ordinary user.
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }
  static unsigned Mode(const fs::path& p) {
    struct stat st{};
    // The mask keeps the sticky and set-id bits too, so 01777 is told apart from 0777. A path that
    // can't be read gives 0, which matches no mode expected here. stat follows links.
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  // Directory order is unspecified, hence the sort. Names with a leading dot are listed too, so
  // lock files and leftover temporaries show up in the comparisons.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  fs::path root_;
};
}  // namespace

TEST_F(DataFolderTest, AFolderThatCannotBeUsedIsRefusedNamingItAndWhy) {
  { std::ofstream(root() / "file") << "x"; }
  // Another user's folder: one given away when running as root, else the root folder.
  fs::path foreign = "/";
  // Root owns "/", so it would not be foreign to root; but root may give a folder away, which an
  // ordinary user normally can't.
  if (::geteuid() == 0) {
    foreign = root() / "foreign";
    fs::create_directory(foreign);
    ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  }
  fs::create_directory(root() / "shared");
  // The mode is set separately because the one given at creation is cut down by the umask.
  fs::permissions(root() / "shared", static_cast<fs::perms>(01777));
  fs::create_directory(root() / "real");
  fs::permissions(root() / "real", static_cast<fs::perms>(0755));
  fs::create_directory_symlink(root() / "real", root() / "link");
  const struct {
    fs::path folder;
    const char* problem;
  } cases[] = {
      {root() / "file", "is not a folder"},
      {root() / "file" / "below", "cannot be created: Not a directory"},
      {foreign, "belongs to another user"},
      {root() / "shared", "is shared with other users"},
      {root() / "link", "is a symbolic link"},
      {"/proc/self/fd", "cannot be written in"},  // ours, closed to others, and no file can be made there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    try {
      const engine::DataFolderLock lock = engine::PrepareDataFolder(c.folder);
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      // rfind with position 0 can only match at the start, so this is a "starts with" test;
      // whatever follows the problem in the message is left free.
      EXPECT_EQ(std::string(e.what()).rfind("data folder " + c.folder.string() + " " + c.problem, 0), 0u) << e.what();
    }
  }
  // A refusal must come before any change of mode: the shared folder keeps its 01777.
  EXPECT_EQ(Mode(root() / "shared"), 01777u);
  EXPECT_EQ(Mode(root() / "real"), 0755u) << "a link's target is not changed";
  EXPECT_TRUE(Names(root() / "real").empty());
}

// One game holds the folder: a second is refused before it changes anything,
// and once the first lets go the folder can be taken.
TEST_F(DataFolderTest, AFolderHeldByAnotherGameIsRefusedUntouchedUntilItIsReleased) {
  const fs::path folder = root() / "data";
  // Held in an optional so that reset() can let go of the folder in the middle of the test.
  std::optional<engine::DataFolderLock> first(engine::PrepareDataFolder(folder));
  // The name has the form that a successful call cleans away, so a second call that cleaned before
  // checking the lock would delete it.
  const std::string inFlight = ".preferences.json.tmp-Ab12Cd";  // the first game's write in flight
  { std::ofstream(folder / inFlight) << "half"; }
  try {
    const engine::DataFolderLock second = engine::PrepareDataFolder(folder);
    ADD_FAILURE() << "a second hold was given";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("data folder " + folder.string() + " is in use by another game", 0), 0u)
        << e.what();
  }
  // Names sorts its result while this list is written by hand, so the lock's name has to sort
  // before ".preferences".
  EXPECT_EQ(Names(folder), (std::vector<std::string>{engine::kDataFolderLockName, inFlight}));
  first.reset();
  const engine::DataFolderLock again = engine::PrepareDataFolder(folder);
  EXPECT_EQ(Names(folder), (std::vector<std::string>{engine::kDataFolderLockName})) << "the stale temporary is removed";
}

TEST_F(DataFolderTest, AMissingFolderIsMadeForTheUserAndAnOpenOneAndItsFilesAreClosedToOthers) {
  { const engine::DataFolderLock lock = engine::PrepareDataFolder(root() / "new" / "data"); }
  EXPECT_EQ(Mode(root() / "new" / "data"), 0700u);
  EXPECT_EQ(Names(root() / "new" / "data"), (std::vector<std::string>{engine::kDataFolderLockName}))
      << "the write probe was left behind";

  const fs::path folder = root() / "open";
  fs::create_directory(folder);
  for (const char* name : {"preferences.json", "analytics.jsonl"}) {
    { std::ofstream(folder / name) << (std::string(name) == "preferences.json" ? "{}" : ""); }
    fs::permissions(folder / name, static_cast<fs::perms>(0644));
  }
  // A folder of the user's own that its group can write in is tightened to 0700, unlike the 01777
  // one above, which is refused.
  fs::permissions(folder, static_cast<fs::perms>(0775));
  {
    // The runtime is gone at the closing brace, so the modes are read after it has finished with
    // the files.
    engine::Runtime rt(engine::RuntimeOptions{folder, 1});
    rt.system<engine::LocalAnalytics>();
  }
  EXPECT_EQ(Mode(folder), 0700u);
  EXPECT_EQ(Mode(folder / "preferences.json"), 0600u);
  EXPECT_EQ(Mode(folder / "analytics.jsonl"), 0600u);
}

TEST_F(DataFolderTest, OnlyTemporaryFilesOfInterruptedWritesAreRemoved) {
  const fs::path folder = root();
  // Each name misses the temporary form in one way only, so loosening any single part of the match
  // makes this test fail.
  const std::vector<std::string> kept = {
      ".x.tmp-Ab12C",       // five random characters
      ".x.tmp-Ab12C!",      // not a random character
      "x.tmp-Ab12Cd",       // no leading dot
      ".tmp-Ab12Cd",        // no file name
      "notes.txt",
      ".folder.tmp-Ab12Cd",  // a folder
      ".link.tmp-Ab12Cd",    // a link
  };
  for (const std::string& name : kept) {
    // The link points at a regular file, so a type check that followed links would take it for a
    // leftover and remove it.
    if (name == ".folder.tmp-Ab12Cd") fs::create_directory(folder / name);
    else if (name == ".link.tmp-Ab12Cd") fs::create_symlink(folder / "notes.txt", folder / name);
    else std::ofstream(folder / name) << "x";
  }
  // The part before ".tmp-" may hold dots itself, and the six random characters may be digits or
  // letters of either case.
  for (const char* name : {".preferences.json.tmp-Ab12Cd", ".com.vuskel.sniperdataFile.txt.tmp-0zZ9aA"})
    std::ofstream(folder / name) << "torn";
  engine::Log::Clear();
  const engine::DataFolderLock lock = engine::PrepareDataFolder(folder);
  std::vector<std::string> expected = kept;
  expected.push_back(engine::kDataFolderLockName);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(folder), expected);
  EXPECT_TRUE(engine::Log::Contains("removed 2 temporary files of interrupted writes from " + folder.string()));
}

// Writes keep what each file needs for a while: more files than are kept, in
// turn, must each still get their own content and folder.
TEST_F(DataFolderTest, AtomicWritesToManyFilesInTurnEachReplaceTheirOwnFile) {
  std::vector<fs::path> files;
  // Even numbers go to sub0 and odd ones to sub1, so neighbouring writes change folder: i = 3
  // gives sub1/f3.
  for (int i = 0; i < 6; ++i) files.push_back(root() / ("sub" + std::to_string(i % 2)) / ("f" + std::to_string(i)));
  for (const char* sub : {"sub0", "sub1"}) fs::create_directory(root() / sub);
  // The second round comes back to files that already exist, after five other files were written
  // in between.
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < files.size(); ++i) {
      std::string error;
      ASSERT_TRUE(engine::WriteFileAtomically(files[i], "round " + std::to_string(round) + " file " + std::to_string(i), &error))
          << error;
    }
  // A file that can't be read becomes "" and fails the comparison, as would one still holding
  // "round 0".
  for (size_t i = 0; i < files.size(); ++i)
    EXPECT_EQ(engine::ReadWholeFile(files[i]).value_or(""), "round 1 file " + std::to_string(i));
  EXPECT_EQ(Names(root() / "sub0"), (std::vector<std::string>{"f0", "f2", "f4"})) << "no temporary file is left";
  EXPECT_EQ(Names(root() / "sub1"), (std::vector<std::string>{"f1", "f3", "f5"}));
}

// A folder removed during play is not made again behind the game's back: the
// write fails and says why, and nothing is left open to others.
TEST_F(DataFolderTest, AWriteIntoAFolderThatIsGoneFailsAndDoesNotMakeItAgain) {
  const fs::path folder = root() / "data";
  fs::create_directory(folder);
  // Made and removed again, so the write meets a parent that is gone; the last check shows that it
  // wasn't recreated.
  fs::remove(folder);
  std::string error;
  EXPECT_FALSE(engine::WriteFileAtomically(folder / "preferences.json", "{}", &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(folder));
}
