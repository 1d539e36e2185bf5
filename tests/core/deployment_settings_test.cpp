/*
 * Checks that key=value overrides replace what settings.json says, that a bad override is refused
 * with a message giving the key or the expected form, and that a link opener hands an address to
 * its program unchanged. The settings cases read the shipped file in place. The opener case builds
 * a small script in a temporary folder, reads back what it recorded and removes the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/deployment_settings.h"
#include "core/game_content.h"
#include "platform/engine/base/log.h"
#include "platform/engine/io/atomic_file.h"
#include "platform/engine/io/content_reader.h"
#include "platform/link_opener.h"

namespace fs = std::filesystem;

TEST(DeploymentSettings, ShippedFileLoadsAndCommandLineOverridesWin) {
  const auto s = DeploymentSettings::Load(DefaultContentFolder() / "settings.json",
                                          {"rewardedVideoAvailable=false", "storePage=https://x.example/a"});
  EXPECT_FALSE(s.rewardedVideoAvailable);
  EXPECT_EQ(s.storePage, "https://x.example/a");
  EXPECT_EQ(s.webRequestTimeoutSeconds, 10.f);
  EXPECT_TRUE(s.publicAddressEndpoint.empty() && s.geoAddressEndpoint.empty());  // no network unless set
  EXPECT_EQ(DeploymentSettings::Load(DefaultContentFolder() / "settings.json", {"webRequestTimeoutSeconds=2.5"})
                .webRequestTimeoutSeconds,
            2.5f);
  EXPECT_FALSE(s.privacyPolicyPage.empty());
  EXPECT_EQ(s.graphics, engine::GraphicsQuality::Auto);
  EXPECT_EQ(s.ads, AdsMode::Off) << "the shipped deployment shows no ads";
  EXPECT_EQ(DeploymentSettings::Load(DefaultContentFolder() / "settings.json", {"ads=local"}).ads, AdsMode::Local);
  EXPECT_EQ(DeploymentSettings::Load(DefaultContentFolder() / "settings.json", {"graphics=low"}).graphics,
            engine::GraphicsQuality::Low);
}

TEST(DeploymentSettings, UnknownKeysAndBadValuesAreNamed) {
  const auto file = DefaultContentFolder() / "settings.json";
  // Gives the text of the ContentError, or an empty string when the load succeeds, so an override
  // that is accepted by mistake fails the find below.
  auto error = [&](std::vector<std::string> overrides) -> std::string {
    try {
      DeploymentSettings::Load(file, overrides);
    } catch (const engine::ContentError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(error({"nosuch=1"}).find("--setting: nosuch: expected one of the known settings"), std::string::npos);
  EXPECT_NE(error({"rewardedVideoAvailable=maybe"}).find("expected true or false"), std::string::npos);
  EXPECT_NE(error({"storePage"}).find("expected key=value"), std::string::npos);
  EXPECT_NE(error({"webRequestTimeoutSeconds=soon"}).find("expected a number of seconds"), std::string::npos);
  // Zero parses as a number, so it meets the range check and not the number check that "soon"
  // meets.
  EXPECT_NE(error({"webRequestTimeoutSeconds=0"}).find("webRequestTimeoutSeconds: expected a number in"), std::string::npos);
  EXPECT_NE(error({"graphics=medium"}).find("graphics: expected \"auto\", \"high\" or \"low\""), std::string::npos);
  EXPECT_NE(error({"ads=on"}).find("ads: expected \"off\" or \"local\""), std::string::npos);
}

TEST(LinkOpener, PassesTheAddressAsOneArgumentWithNoShellAndRefusesOtherSchemes) {
  engine::Log::SetEchoToStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("sniper-opener-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "args.txt", script = dir / "opener", marker = dir / "injected";
  {
    std::ofstream s(script);
    // One bracketed line per argument shows how the address was split. Streaming a path writes it
    // in double quotes, so the redirection holds with spaces in it.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > " << out << "\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  const engine::LinkOpener opener(script.string());

  // A shell would run the touch and create the marker; ${IFS} takes the place of a space, which
  // would get the address refused.
  const std::string tricky = "https://x.example/?q=$(touch${IFS}" + marker.string() + ")&b=`id`;c";
  ASSERT_TRUE(opener.Open(tricky));
  // The script may still be running when Open returns, so wait up to 200 x 10 ms for its file. The
  // shell creates that file before the loop prints, hence the extra 50 ms.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(engine::ReadWholeFile(out).value_or(""), "[" + tricky + "]\n");
  EXPECT_FALSE(fs::exists(marker));

  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b.example", "-https://x.example", "http://"})
    EXPECT_FALSE(opener.Open(bad)) << bad;
  fs::remove_all(dir);
}
