/*
 * Logs events and user properties, then reads them back from two places: the JSON-lines file in
 * the test's data folder and the service's records in memory. The two must agree in content and
 * order, but they have different lifetimes: the file carries on across relaunches and is bounded
 * by rotation, while memory starts empty with each run and keeps a limited number of the newest
 * records. Several tests put an obstacle in the file's way, such as a folder, a link, a FIFO or a
 * short write, and check that the error is logged and the file's contents stay whole.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics.h"
#include "tests/support/file_faults.h"
#include "tests/support/headless_fixture.h"

using engine::LocalAnalytics;
using Line = nlohmann::ordered_json;

namespace {
class AnalyticsTest : public HeadlessTest {
 protected:
  std::filesystem::path file() const { return dataFolder() / "analytics.jsonl"; }
  // A line that is not complete JSON makes parse throw, so reading the file also proves that it
  // holds no fragments. A missing file gives an empty list. The ordered JSON type keeps keys in
  // the order they were written, which lets tests compare dumped text.
  std::vector<Line> FileLines() const {
    std::vector<Line> lines;
    std::ifstream in(file());
    for (std::string text; std::getline(in, text);) lines.push_back(Line::parse(text));
    return lines;
  }
};
}  // namespace

TEST_F(AnalyticsTest, TheFileHoldsOneLinePerCallInCallOrderAndMemoryHoldsTheSame) {
  engine::AnalyticsService& analytics = engine::Analytics(runtime());
  EXPECT_EQ(&engine::Analytics(runtime()), &analytics);  // installed once
  analytics.LogEvent("QV_gp_ld");
  StepFrames(2);
  analytics.LogEvent("QV_lc", {{"level", 3LL}, {"time", 12.5}, {"gun", std::string("awp")}});
  analytics.SetUserProperty("QV_Region", "NO");
  analytics.LogEvent("QV_l_3_ed");

  const std::vector<Line> lines = FileLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "QV_gp_ld");
  EXPECT_FALSE(lines[0].contains("parameters"));
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[1]["event"], "QV_lc");
  // Two frames were stepped between the first event and this one, so the stamps read 0 and 2.
  EXPECT_EQ(lines[1]["frame"], 2);
  EXPECT_EQ(lines[1]["parameters"].dump(), R"({"level":3,"time":12.5,"gun":"awp"})");
  EXPECT_EQ(lines[2]["userProperty"], "QV_Region");
  EXPECT_EQ(lines[2]["value"], "NO");
  EXPECT_EQ(lines[3]["event"], "QV_l_3_ed");
  EXPECT_EQ(dynamic_cast<LocalAnalytics&>(analytics).records(), lines);

  struct stat st{};
  ASSERT_EQ(stat(file().c_str(), &st), 0);
  // The mask drops the file-type bits and leaves the permissions: read and write for the owner,
  // nothing for anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AnalyticsTest, ALaterRunAppendsAfterTheEarlierLines) {
  engine::Analytics(runtime()).LogEvent("first");
  Relaunch();
  engine::Analytics(runtime()).LogEvent("second");
  const std::vector<Line> lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first");
  EXPECT_EQ(lines[1]["event"], "second");
  // The file has both runs' lines, but the records belong to the service of the current run, which
  // saw one event.
  EXPECT_EQ(runtime().system<LocalAnalytics>().records().size(), 1u);
}

// Past its limit the file is rotated: the full one kept as the one older
// file, a fresh one for the new lines, and never more than the two.
TEST_F(AnalyticsTest, TheFileRotatesPastItsLimitKeepingOneOlderFile) {
  // Ten bytes short of the limit, so the next event's line, longer than that, cannot fit.
  const std::string earlier(engine::kAnalyticsFileLimitBytes - 10, 'x');
  // The second round starts with the \".1\" file left by the first, so rotation must also work
  // when the older file's name is already taken.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    { std::ofstream(file(), std::ios::trunc) << earlier; }
    Relaunch();
    engine::Analytics(runtime()).LogEvent("newest");
    const std::vector<Line> lines = FileLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "newest");
    EXPECT_EQ(std::filesystem::file_size(file().string() + ".1"), earlier.size());
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".2"));
  }
}

TEST_F(AnalyticsTest, AFileThatCannotBeOpenedIsLoggedOnceAndEventsAreStillKept) {
  // Opening a directory for writing fails whatever rights the user has, so this works even when
  // the tests run as root.
  std::filesystem::create_directory(file());  // a folder where the file should be
  auto& analytics = runtime().system<LocalAnalytics>();
  analytics.LogEvent("a");
  analytics.LogEvent("b");
  EXPECT_TRUE(LogContains("analytics: cannot open"));
  int errors = 0;
  for (const auto& e : engine::Log::Entries()) errors += e.level == engine::LogLevel::Error;
  EXPECT_EQ(errors, 1);
  ASSERT_EQ(analytics.records().size(), 2u);
  EXPECT_EQ(analytics.records()[1]["event"], "b");
}

TEST_F(AnalyticsTest, ALinkOrFifoInPlaceOfTheFileIsRefusedAtOnceAndNothingIsWrittenThroughIt) {
  const auto target = dataFolder() / "elsewhere.jsonl";
  for (const char* kind : {"symlink", "FIFO"}) {
    SCOPED_TRACE(kind);
    // This clears the previous round's entry; for a symlink it removes the link itself and leaves
    // the target alone.
    std::filesystem::remove(file());
    { std::ofstream(target) << ""; }
    if (std::string(kind) == "FIFO") ASSERT_EQ(mkfifo(file().c_str(), 0600), 0);
    else std::filesystem::create_symlink(target, file());
    // Opening a FIFO for writing normally blocks until someone reads from it, hence the time limit
    // on the call.
    EXPECT_TRUE(EndsWithin(std::chrono::seconds(2), [&] {
      // Without clearing, the message from the symlink round would satisfy the check in the FIFO
      // round.
      engine::Log::Clear();
      runtime().system<LocalAnalytics>().LogEvent("a");
      return LogContains("analytics: cannot open " + file().string() + ": not a regular file");
    }));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
  }
}

TEST_F(AnalyticsTest, AShortWriteLeavesNoPartialLine) {
  auto& analytics = runtime().system<LocalAnalytics>();
  analytics.LogEvent("before");
  {
    FileFaults faults;
    // Half of the line really reaches the file and the short count is returned, so the service has
    // actual bytes to take back. If they stayed, the next event would be joined to them and that
    // line would not parse.
    faults.calls().write = [](int fd, const void* buffer, size_t size) { return ::write(fd, buffer, size / 2); };
    analytics.LogEvent("cut short");
  }
  analytics.LogEvent("after");
  const std::vector<Line> lines = FileLines();  // each line parses
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "before");
  EXPECT_EQ(lines[1]["event"], "after");
  EXPECT_TRUE(LogContains("analytics: cannot append to " + file().string() + ": short write"));
  // The event that failed to reach the file is still kept in memory: three records against two
  // lines.
  EXPECT_EQ(analytics.records().size(), 3u);
}

TEST_F(AnalyticsTest, EachLineIsTheRecordsOwnJsonTextForOddNamesAndValues) {
  auto& analytics = runtime().system<LocalAnalytics>();
  // The values probe the edges of JSON text: quotes, backslashes, control characters, UTF-8, a
  // repeated name, and an integer one beyond 2^53 in size, which a double would round.
  const std::vector<engine::AnalyticsParameter> parameters = {
      {"quote\"back\\slash", std::string("tab\tnew\nline\x01")},
      {"twice", 1LL},
      {"\xc3\xa5rs", 0.1},
      {"twice", std::string("last wins, first place kept")},
      {"big", -9007199254740993LL},
      {"third", 1e300},
  };
  analytics.LogEvent("n\xc3\xa4me \"odd\"", parameters);
  analytics.LogEvent("none", {});
  analytics.SetUserProperty("a\\b", "\x7f");

  std::ifstream in(file());
  std::vector<std::string> raw;
  for (std::string text; std::getline(in, text);) raw.push_back(text);
  ASSERT_EQ(raw.size(), 3u);
  for (const std::string& text : raw) EXPECT_EQ(text, Line::parse(text).dump()) << "printed as the document prints";
  Line expected = Line::object();
  // Assigning to a name already present replaces the value but keeps its place, so \"twice\" stays
  // second and ends up with the string.
  for (const auto& p : parameters) std::visit([&](const auto& v) { expected[p.name] = v; }, p.value);
  const Line first = Line::parse(raw[0]);
  EXPECT_EQ(first["event"], "n\xc3\xa4me \"odd\"");
  EXPECT_EQ(first["parameters"].dump(), expected.dump());
  // An explicitly empty parameter list is written as an empty object, whereas an event logged
  // without the argument has no such key.
  EXPECT_EQ(Line::parse(raw[1])["parameters"], Line::object());
  EXPECT_EQ(Line::parse(raw[2])["value"], "\x7f");
}

TEST_F(AnalyticsTest, MemoryKeepsTheNewestRecordsInOrderAndTheFileKeepsThemAll) {
  auto& analytics = runtime().system<LocalAnalytics>();
  const int total = static_cast<int>(engine::kAnalyticsHistoryRecords) + 10;
  // Every seventh event is 200 characters longer, so the lines differ in length.
  for (int i = 0; i < total; ++i) analytics.LogEvent("event " + std::to_string(i) + std::string(i % 7 ? 0 : 200, 'x'));
  const auto records = analytics.records();
  ASSERT_EQ(records.size(), engine::kAnalyticsHistoryRecords);
  const std::vector<Line> lines = FileLines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(total));
  for (size_t k = 0; k < records.size(); ++k) EXPECT_EQ(records[k], lines[lines.size() - records.size() + k]) << k;
}
