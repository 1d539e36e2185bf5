// A run with no level opens the consent screen, where the autopilot accepts
// the terms; a run with --level goes straight into the level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/game_session.h"
#include "core/sniper_constants.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/preferences.h"

namespace {

TEST(Launch, OnlyARunWithoutALevelPassesTheConsentScreenWhereTheAutopilotAccepts) {
  const struct {
    const char* run;
    std::optional<int> level;
    int termsShown;
  } cases[] = {{"from launch", std::nullopt, 1}, {"--level 0", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sniper-launch-" + std::to_string(::getpid()));
    // Both cases use this one folder, so consent stored by the first would otherwise still be
    // there for the second, which expects none.
    std::filesystem::remove_all(folder);
    CommandLine options;
    options.headless = true;
    options.level = c.level;
    options.autoplay = AutoplayMode::Play;
    options.dataDir = folder.string();
    options.maxSeconds = 3.0;
    std::ostringstream out, err;
    engine::Log::SetEchoToStderr(false);
    // Code 2 is the time-out: three seconds end the run before its level is won, but leave time to
    // accept the terms.
    EXPECT_EQ(app::RunGame(options, out, err), 2) << err.str();
    const engine::Preferences prefs(folder / "preferences.json");
    // A key that was never written reads as 0, the value the --level case expects.
    EXPECT_EQ(prefs.GetInt(PreferenceKeys::TermsShown, 0), c.termsShown);
    EXPECT_EQ(prefs.GetInt(PreferenceKeys::userConsent, 0), c.termsShown);
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
