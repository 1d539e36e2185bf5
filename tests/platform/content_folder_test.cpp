// Where the game finds its content: the explicit folder, the environment
// variable, then beside the executable (an install's share/sniper/content,
// a build tree's link to the source's content), and what is said when none
// will do.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/engine/io/content_folder.h"

namespace fs = std::filesystem;

namespace {
// Each test gets its own randomly named root, so tests running side by side don't share files. The
// helpers expect relative paths: joining an absolute one with root_ drops root_ and would write
// outside it.
class ContentFolderTest : public ::testing::Test {
 protected:
  ContentFolderTest() : root_(fs::temp_directory_path() / ("sniper-content-" + std::to_string(std::random_device{}()))) {
    fs::create_directories(root_);
  }
  ~ContentFolderTest() override { fs::remove_all(root_); }

  // A usable content folder at `folder`.
  fs::path Content(const fs::path& folder) {
    fs::create_directories(root_ / folder);
    // Each unnamed stream is closed at its semicolon, so both files are on disk before the path is
    // returned.
    std::ofstream(root_ / folder / "game.json") << "{}";
    std::ofstream(root_ / folder / "settings.json") << "{}";
    return root_ / folder;
  }
  // The file is empty and nothing runs it; the tests only need a path at the right place in the
  // tree.
  fs::path Executable(const fs::path& at) {
    fs::create_directories((root_ / at).parent_path());
    std::ofstream(root_ / at) << "";
    return root_ / at;
  }
  const fs::path root_;
};

TEST_F(ContentFolderTest, AnInstallFindsShareBesideBinAndABuildTreeItsLink) {
  const fs::path installed = Content("usr/share/sniper/content");
  // With no option and no variable, only the program's place is left to decide: usr/bin/sniper
  // leads to usr/share/sniper/content.
  EXPECT_EQ(engine::FindContentFolder({}, nullptr, Executable("usr/bin/sniper")).found, installed);

  // A build tree: the nearest folder above the program holding CMakeCache.txt.
  const fs::path linked = Content("build/share/sniper/content");
  std::ofstream(root_ / "build" / "CMakeCache.txt") << "";
  // The folder beside this program's own would be build/tests/share/sniper/content, which doesn't
  // exist, so only the CMakeCache.txt above it can lead to the link. For build/app/sniper both
  // ways end at build/share/sniper/content.
  EXPECT_EQ(engine::FindContentFolder({}, nullptr, Executable("build/tests/app/test_app")).found, linked);
  EXPECT_EQ(engine::FindContentFolder({}, nullptr, Executable("build/app/sniper")).found, linked);
}

TEST_F(ContentFolderTest, AnExplicitFolderBeatsTheVariableWhichBeatsTheExecutable) {
  // All three folders are usable, so each result shows the order of preference and not a fall back
  // from a bad folder.
  const fs::path beside = Content("share/sniper/content");
  const fs::path fromVariable = Content("variable");
  const fs::path fromOption = Content("option");
  const fs::path program = Executable("bin/sniper");
  EXPECT_EQ(engine::FindContentFolder(fromOption, fromVariable.c_str(), program).found, fromOption);
  EXPECT_EQ(engine::FindContentFolder({}, fromVariable.c_str(), program).found, fromVariable);
  EXPECT_EQ(engine::FindContentFolder({}, "", program).found, beside) << "an empty variable counts as unset";
}

TEST_F(ContentFolderTest, AnUnusableFolderIsNamedWithWhyAndNothingElseIsTriedInItsPlace) {
  // A usable folder beside the program: a search that moved on after a bad choice would find it
  // and fail the EXPECT_FALSE below.
  Content("share/sniper/content");
  const fs::path program = Executable("bin/sniper");
  fs::create_directories(root_ / "half");
  std::ofstream(root_ / "half" / "game.json") << "{}";
  // settings.json is made as a folder here, so it exists under the right name but is not a regular
  // file.
  fs::create_directories(root_ / "dir-settings" / "settings.json");
  std::ofstream(root_ / "dir-settings" / "game.json") << "{}";
  std::ofstream(root_ / "a-file") << "";
  // Opening a FIFO for reading normally blocks until a writer comes, so a check that opened the
  // path instead of asking for its type could hang here.
  ASSERT_EQ(::mkfifo((root_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(root_ / "fifo-settings");
  std::ofstream(root_ / "fifo-settings" / "game.json") << "{}";
  ASSERT_EQ(::mkfifo((root_ / "fifo-settings" / "settings.json").c_str(), 0600), 0);
  // The link's target is never made, so following the link finds nothing and the reason is
  // "missing".
  fs::create_directory_symlink(root_ / "nowhere", root_ / "dangling");
  const struct {
    const char* folder;
    const char* why;
  } cases[] = {
      {"missing", "missing"},           {"a-file", "not a folder"},          {"fifo", "not a folder"},
      {"dangling", "missing"},          {"half", "settings.json missing"},   {"dir-settings", "settings.json is not a file"},
      {"fifo-settings", "settings.json is not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path asked = root_ / c.folder;
    // The same folder is given first as the option and then as the variable; both must reject just
    // that one and give the same reason.
    for (const engine::ContentFolderSearch& search :
         {engine::FindContentFolder(asked, nullptr, program), engine::FindContentFolder({}, asked.c_str(), program)}) {
      EXPECT_FALSE(search.found);
      ASSERT_EQ(search.rejected.size(), 1u);
      EXPECT_NE(search.Describe().find(asked.string() + " (" + c.why + ")"), std::string::npos) << search.Describe();
    }
  }
}

// For build/tests/app/test_app two places are tried, one beside the program's folder and one in
// the build tree, and the message must name both.
TEST_F(ContentFolderTest, NothingBesideTheExecutableNamesEveryPathTried) {
  const fs::path program = Executable("build/tests/app/test_app");
  std::ofstream(root_ / "build" / "CMakeCache.txt") << "";
  const engine::ContentFolderSearch search = engine::FindContentFolder({}, nullptr, program);
  EXPECT_FALSE(search.found);
  const std::string text = search.Describe();
  EXPECT_NE(text.find((root_ / "build/share/sniper/content").string() + " (missing)"), std::string::npos) << text;
  EXPECT_NE(text.find((root_ / "build/tests/share/sniper/content").string() + " (missing)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("--content-dir"), std::string::npos) << text;
  // Even with no program path to search from, the message still tells the user about the option.
  EXPECT_NE(engine::FindContentFolder({}, nullptr, {}).Describe().find("--content-dir"), std::string::npos);
}

// Uses the real tree instead of a temporary root, so the result depends on where the test program
// runs. is_regular_file follows links, so content reached through a link counts.
TEST(ContentFolder, ThisBuildTreeFindsTheSourcesContent) {
  const fs::path folder = engine::ContentFolder();
  EXPECT_TRUE(fs::is_regular_file(folder / "game.json")) << folder;
}

}  // namespace
