// The log's terminal lines and its file in the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "tests/support/file_faults.h"

namespace {

// Gives each test an empty folder and a log that echoes to the terminal. The log's settings are
// static and outlive a test, so the destructor puts them back for the next one.
class LogTest : public ::testing::Test {
 protected:
  // The process id keeps test programs that run side by side out of each other's folders;
  // remove_all clears what an earlier process with the same id may have left.
  LogTest() : folder_(std::filesystem::temp_directory_path() / ("sniper-log-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    engine::Log::SetEchoToStderr(true);
  }
  ~LogTest() override {
    // The log lets go of its file before the folder that holds it is removed.
    engine::Log::SetFile({});
    engine::Log::SetVerbose(false);
    engine::Log::SetEchoToStderr(false);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(LogTest, InformationReachesTheTerminalOnlyWhenVerboseAndTheFileAlways) {
  const auto file = folder_ / "sniper.log";
  for (const bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "quiet");
    // Set anew in each round, because the round before ended by detaching and removing the file;
    // the text compared below is therefore this round's three lines only.
    engine::Log::SetFile(file);
    engine::Log::SetVerbose(verbose);
    testing::internal::CaptureStderr();
    engine::Log::Info("Here in the camera");
    engine::Log::Warning("a warning");
    engine::Log::Error("an error");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal.find("Here in the camera") != std::string::npos, verbose) << terminal;
    EXPECT_NE(terminal.find("[warning] a warning"), std::string::npos);
    EXPECT_NE(terminal.find("[error] an error"), std::string::npos);
    // Detached before it is read, so the comparison sees a file the log has finished with.
    engine::Log::SetFile({});
    const std::string written = engine::ReadWholeFile(file).value_or("");
    EXPECT_EQ(written, "[info] Here in the camera\n[warning] a warning\n[error] an error\n");
    std::filesystem::remove(file);
  }
}

TEST_F(LogTest, TheFileIsTheUsersAloneAndRotatesPastItsLimit) {
  const auto file = folder_ / "sniper.log";
  constexpr std::uintmax_t limit = 4096;
  engine::Log::SetEchoToStderr(false);
  engine::Log::SetFile(file, limit);
  const std::string line(100, 'x');
  // Each line takes 109 to 111 bytes: seven for the level mark and its space, 100 for the x's, one
  // to three digits and the line end. All 200 come to 22090 bytes, over five times the limit, so
  // the file has to rotate more than once and a second older file would show up.
  for (int i = 0; i < 200; ++i) engine::Log::Info(line + std::to_string(i));
  engine::Log::SetFile({});
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const auto older = std::filesystem::path(file.string() + ".1");
  ASSERT_TRUE(std::filesystem::exists(older));
  EXPECT_LE(std::filesystem::file_size(file), limit);
  EXPECT_LE(std::filesystem::file_size(older), limit);
  EXPECT_NE(engine::ReadWholeFile(file).value_or("").find(line + "199\n"), std::string::npos) << "the newest line is kept";
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".2")) << "no more than one older file";
}

TEST_F(LogTest, AFileThatCannotBeOpenedLeavesTheLogRunning) {
  testing::internal::CaptureStderr();
  // The folder in between is never made, so the open fails. The capture is already running, so the
  // complaint is caught whether it comes now or with the first message.
  engine::Log::SetFile(folder_ / "missing-folder" / "sniper.log");
  engine::Log::Error("still logged");
  const std::string terminal = testing::internal::GetCapturedStderr();
  EXPECT_NE(terminal.find("log: cannot open"), std::string::npos);
  EXPECT_NE(terminal.find("still logged"), std::string::npos);
}

// A FIFO or a link in the file's place is neither waited on nor followed: the
// log says so once and goes on without a file.
TEST_F(LogTest, AFifoOrALinkInTheFilesPlaceIsRefusedAtOnce) {
  const auto file = folder_ / "sniper.log";
  const auto target = folder_ / "elsewhere.txt";
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"link", [&] {
         engine::WriteFileAtomically(target, "kept\n");
         std::filesystem::create_symlink(target, file);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the FIFO of the case before; the name must be free for mkfifo and create_symlink
    // to succeed.
    std::filesystem::remove(file);
    c.make();
    // Opening a FIFO only to write waits until a reader comes, and none does here, so a log that
    // waited would overrun the five seconds.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(5), [&] {
      testing::internal::CaptureStderr();
      engine::Log::SetFile(file);
      engine::Log::Error("first");
      engine::Log::Error("second");
      engine::Log::SetFile({});
      const std::string terminal = testing::internal::GetCapturedStderr();
      const size_t said = terminal.find("log: cannot open " + file.string() + " (not a regular file)");
      // The second search starts just past the first complaint: two messages are logged, but the
      // refusal may be told only once, and the second message must still reach the terminal.
      return said != std::string::npos && terminal.find("log: cannot open", said + 1) == std::string::npos &&
             terminal.find("second") != std::string::npos;
    }));
  }
  EXPECT_EQ(engine::ReadWholeFile(target).value_or(""), "kept\n") << "the link's target is untouched";
}

TEST_F(LogTest, TheHistoryKeepsTheNewestMessagesInOrder) {
  engine::Log::SetEchoToStderr(false);
  engine::Log::Clear();
  const std::string longTail(300, 'y');  // longer than a slot's first room
  // Thirty-seven more messages than the history holds, so numbers 0 to 36 drop out.
  const int total = static_cast<int>(engine::kLogHistoryEntries) + 37;
  for (int i = 0; i < total; ++i)
    engine::Log::Write(i % 2 ? engine::LogLevel::Warning : engine::LogLevel::Info,
                       std::to_string(i) + (i % 5 == 0 ? longTail : ""));
  const auto entries = engine::Log::Entries();
  ASSERT_EQ(entries.size(), engine::kLogHistoryEntries);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // Entry k holds message 37 + k: the first is number 37 and the last is total - 1.
    const int i = total - static_cast<int>(entries.size()) + static_cast<int>(k);
    EXPECT_EQ(entries[k].message, std::to_string(i) + (i % 5 == 0 ? longTail : "")) << k;
    EXPECT_EQ(entries[k].level, i % 2 ? engine::LogLevel::Warning : engine::LogLevel::Info) << k;
  }
  EXPECT_FALSE(engine::Log::Contains("36" + longTail)) << "the oldest were dropped";
  EXPECT_TRUE(engine::Log::Contains(std::to_string(total - 1)));
  engine::Log::Clear();
  EXPECT_TRUE(engine::Log::Entries().empty());
  // The echo is still off, yet the message enters the history, and as its first entry.
  engine::Log::Info("after clearing");
  ASSERT_EQ(engine::Log::Entries().size(), 1u);
  EXPECT_EQ(engine::Log::Entries()[0].message, "after clearing");
}

}  // namespace
