#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/engine/atomic_file.h"
#include "platform/engine/json.h"
#include "tests/support/headless_fixture.h"

using PreferencesTest = HeadlessTest;

TEST_F(PreferencesTest, TypedValuesPersistAcrossLaunchesAndMissingOrMistypedKeysGiveTheDefault) {
  auto& prefs = runtime().preferences();
  EXPECT_EQ(prefs.GetInt("coins", 100), 100);
  prefs.SetInt("coins", 250);
  prefs.SetFloat("Sound", 0.25f);
  prefs.SetString("name", "x");
  prefs.SetInt("gone", 1);
  prefs.DeleteKey("gone");
  Relaunch();
  auto& again = runtime().preferences();
  EXPECT_EQ(again.GetInt("coins"), 250);
  EXPECT_FLOAT_EQ(again.GetFloat("Sound"), 0.25f);
  EXPECT_EQ(again.GetString("name"), "x");
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetFloat("coins", 7.f), 7.f);  // stored as an integer
  EXPECT_EQ(again.GetInt("name", -1), -1);
}

TEST_F(PreferencesTest, TheFileIsReadableByTheUserOnlyAndLeavesNoTemporaryFiles) {
  runtime().preferences().SetInt("a", 1);
  struct stat st{};
  ASSERT_EQ(stat(runtime().preferences().file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dataFolder())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const auto file = runtime().preferences().file();
  const std::string nested = std::string(100000, '[') + std::string(100000, ']');
  for (const std::string& text : {std::string("{not json"), "{\"a\": {\"type\": \"list\", \"value\": " + nested + "}}"}) {
    SCOPED_TRACE(text.substr(0, 40));
    std::filesystem::remove(file.string() + ".corrupt");
    { std::ofstream(file) << text; }
    engine::Log::Clear();
    Relaunch();
    EXPECT_FALSE(runtime().preferences().HasKey("a"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));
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
  for (const auto& [key, entry] : kept.items()) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(prefs.HasKey(key));
    EXPECT_EQ(prefs.GetInt(key, -1), -1);
    EXPECT_EQ(prefs.GetFloat(key, -1.f), -1.f);
  }
  prefs.SetInt("coins", 5);
  prefs.DeleteKey("bare");
  const engine::Json written = engine::Json::parse(*engine::ReadWholeFile(file));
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
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2, 2};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool wrote = engine::WriteFileAtomically(file, "a much longer new content", &error);
    _exit(!wrote && error.find("cannot write") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(*engine::ReadWholeFile(file), "old");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dataFolder())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "the temporary file was left behind";
}
