/*
 * Passes argument lists to ParseCommandLine and checks the two sides of its result: options, which
 * is empty when the arguments are refused, and error, the text that then says why. Accepted lists
 * are compared field by field with the values they should set, and refused ones are matched
 * against the expected wording. No game is started here, so file names and folders in the lists
 * are compared as plain strings.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

TEST(CommandLine, ReadsEveryOption) {
  // One list can't hold every option, because some exclude each other: --replay is refused beside
  // --record or --autoplay, and --hero beside --headless or --level. Those are parsed separately.
  // The blunder style is accepted here because --level 2 comes with it.
  const auto p = ParseCommandLine({"--headless", "--level", "2", "--autoplay=blunder", "--data-dir", "/tmp/d",
                                   "--seed", "7", "--max-seconds", "30.5", "--setting", "storePage=https://x",
                                   "--screenshot", "a.png", "--screenshot", "b@home.png@2.5", "--screenshot", "c.png@camera=Rig", "--fullscreen", "--stats",
                                   "--uncapped", "--debug", "--max-levels", "3", "--verbose", "--record", "r.replay",
                                   "--graphics", "low", "--content-dir", "/opt/c", "--version", "--window-size", "540x720"});
  // The assertion ends the test on a refused list, since dereferencing the empty optional below
  // would be undefined.
  ASSERT_TRUE(p.options) << p.error;
  const CommandLine& c = *p.options;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.level, 2);
  EXPECT_EQ(c.autoplay, AutoplayMode::Blunder);
  EXPECT_EQ(c.dataDir, "/tmp/d");
  EXPECT_EQ(c.seed, 7u);
  EXPECT_DOUBLE_EQ(*c.maxSeconds, 30.5);
  // --graphics low adds an entry to the same list as --setting, and the vector comparison also
  // fixes the order: the --setting entry came first on the command line.
  EXPECT_EQ(c.settings, (std::vector<std::string>{"storePage=https://x", "graphics=low"})) << "--graphics is the setting";
  const std::vector<engine::ScreenshotRequest> shots{
      {"a.png", std::nullopt, {}}, {"b@home.png", 2.5, {}}, {"c.png", std::nullopt, "Rig"}};
  EXPECT_EQ(c.screenshots, shots);
  EXPECT_TRUE(c.fullscreen);
  EXPECT_EQ(c.windowSize, (std::pair{540, 720}));
  EXPECT_TRUE(c.stats);
  EXPECT_TRUE(c.uncapped);
  EXPECT_TRUE(c.debug);
  EXPECT_EQ(c.maxLevels, 3);
  EXPECT_TRUE(c.verbose);
  EXPECT_EQ(c.recordFile, "r.replay");
  EXPECT_EQ(c.contentDir, "/opt/c");
  EXPECT_TRUE(c.version);
  EXPECT_TRUE(ParseCommandLine({}).options->contentDir.empty()) << "found beside the executable";
  // Needs its own parse, as --record and --replay can't be given together.
  EXPECT_EQ(ParseCommandLine({"--replay", "r.replay", "--headless"}).options->replayFile, "r.replay");
  EXPECT_FALSE(ParseCommandLine({}).options->verbose);
  EXPECT_FALSE(ParseCommandLine({}).options->maxLevels);
  EXPECT_EQ(ParseCommandLine({"--autoplay"}).options->autoplay, AutoplayMode::Play) << "from launch, no level needed";
  EXPECT_FALSE(ParseCommandLine({}).options->debug) << "the debug keys are off unless asked for";
  // Idle is accepted with a level; without one it is refused, unlike the plain --autoplay above.
  EXPECT_EQ(ParseCommandLine({"--autoplay=idle", "--level", "1"}).options->autoplay, AutoplayMode::Idle);
}

TEST(CommandLine, HeroAsksForTheHeroScene) {
  const auto p = ParseCommandLine({"--hero", "--screenshot", "h.png@6"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_TRUE(p.options->hero);
  EXPECT_FALSE(ParseCommandLine({}).options->hero);
}

TEST(CommandLine, AnAtSignWithoutSecondsBelongsToTheScreenshotsName) {
  // Here "home.png" follows the last @ and is not a number, so the whole text stays the file name.
  // A negative number such as "a.png@-1" is refused instead of being taken as part of a name.
  const auto p = ParseCommandLine({"--screenshot", "me@home.png"});
  ASSERT_TRUE(p.options) << p.error;
  EXPECT_EQ(p.options->screenshots, (std::vector<engine::ScreenshotRequest>{{"me@home.png", std::nullopt, {}}}));
}

// A refused list must give no options at all, even when its other arguments are good:
// "--autoplay=sometimes" comes with a valid --level 0, so the missing-level rule can't be what
// refuses it. Limits are covered as well as form: "99999x720" has the right shape but is still
// refused.
TEST(CommandLine, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string> args;
    // Looked for anywhere inside the error, so the parser may put other text around it.
    const char* message;
  } cases[] = {
      {{"--level"}, "--level: expected a level number"},
      {{"--level", "x"}, "--level: expected a level number"},
      {{"--level", "-1"}, "--level: expected a level number"},
      {{"--seed", "1.5"}, "--seed: expected a whole number"},
      {{"--max-seconds", "0"}, "--max-seconds: expected a number of seconds > 0"},
      {{"--autoplay=sometimes", "--level", "0"}, "--autoplay: expected no value, =blunder, =idle or =human"},
      {{"--autoplay=idle"}, "--autoplay=blunder and --autoplay=idle need --level N"},
      {{"--autoplay=blunder"}, "--autoplay=blunder and --autoplay=idle need --level N"},
      {{"--max-levels", "0"}, "--max-levels: expected a number of levels >= 1"},
      {{"--max-levels", "two"}, "--max-levels: expected a number of levels >= 1"},
      {{"--setting", "novalue"}, "--setting: expected KEY=VALUE"},
      {{"--graphics", "ultra"}, "--graphics: expected auto, high or low"},
      {{"--graphics"}, "--graphics: expected auto, high or low"},
      {{"--window-size", "540"}, "--window-size: expected WIDTHxHEIGHT"},
      {{"--window-size", "0x720"}, "--window-size: expected WIDTHxHEIGHT"},
      {{"--window-size", "99999x720"}, "--window-size: expected WIDTHxHEIGHT"},
      {{"--content-dir"}, "--content-dir: expected a folder"},
      {{"--content-dir", ""}, "--content-dir: expected a folder"},
      {{"--frobnicate"}, "unknown argument: --frobnicate"},
      {{"--screenshot"}, "--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT"},
      {{"--screenshot", "a.png@-1"}, "--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT"},
      {{"--screenshot", "@2"}, "--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT"},
      {{"--screenshot", "a.png@camera="}, "--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT"},
      {{"--screenshot", "@camera=Rig"}, "--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT"},
      {{"--hero", "--headless"}, "--hero opens its own scene in the window"},
      {{"--level", "0", "--hero"}, "--hero opens its own scene in the window"},
      {{"--record"}, "--record: expected a file"},
      {{"--replay", ""}, "--replay: expected a file"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay: one or the other"},
      {{"--replay", "a", "--autoplay"}, "--replay plays the recorded inputs: not with --autoplay"},
  };
  for (const auto& k : cases) {
    const auto p = ParseCommandLine(k.args);
    // A non-fatal check, so one list that is wrongly accepted doesn't keep the later cases from
    // running.
    EXPECT_FALSE(p.options);
    EXPECT_NE(p.error.find(k.message), std::string::npos) << p.error;
  }
}
