/*
 * Turns the program's arguments into a CommandLine or one error message, and builds the help text.
 * ParseCommandLine walks the arguments once from left to right, checks each value as it reads it
 * and returns at the first error. Rules that span several options are tested after the walk, so
 * the order of the options doesn't matter to them. Numbers go through two strict parsers that
 * accept a text only when it is consumed whole.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "core/fail_cause.h"
#include "platform/engine/render/graphics_quality.h"

namespace {
bool ParseLong(const std::string& text, long long& out) {
  // Needed because strtoll stops at once on an empty text with end at the terminator, which the
  // test below would accept as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but doesn't clear it on success, so a value left by an earlier
  // call would fail a good number.
  errno = 0;
  out = std::strtoll(text.c_str(), &end, 10);
  // For "12x" end stops at the x and the text is refused; "abc" stops at its first letter. Leading
  // blanks and a sign pass, as strtoll skips them, so callers check the range. On failure out may
  // still have been written.
  return errno == 0 && end && *end == '\0';
}
bool ParseDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan". The finite test matters to callers that check d <= 0, since
  // that comparison is false for NaN and would let it through.
  return errno == 0 && end && *end == '\0' && std::isfinite(out);
}
}  // namespace

std::string CommandLineHelp() {
  std::string causes;
  // Built from the list of causes, so a cause added there appears in the help without a change
  // here. The separator goes before each name but the first.
  for (FailCause cause : kAllFailCauses) causes += std::string(causes.empty() ? "" : ", ") + FailCauseName(cause);
  return "Usage: sniper [options]\n"
         "  --headless            run without a window, as fast as the machine allows\n"
         "  --level N             play level N (0-based) at once; without it the game opens on its\n"
         "                        consent screen and goes on to the main menu\n"
         "  --max-levels K        end the run once K levels have been won or lost (default: the autopilot\n"
         "                        from launch headless plays every level, another headless run ends\n"
         "                        after one, a window run when it is closed)\n"
         "  --autoplay[=blunder|idle|human]  the autopilot plays: from launch it accepts the terms and\n"
         "                        goes through the menus (the welcome gift, the store, the newest unlocked\n"
         "                        level, back to the menu after each level); in a level\n"
         "                        it plays it (blunder: it shoots a bystander first, a level without\n"
         "                        one is refused; idle: it fires one shot into the air and then does\n"
         "                        nothing; both need --level N; human: a player with a person's limits,\n"
         "                        0.35 s to react, 120 degrees a second at most at 0X and less through\n"
         "                        the scope, a seeded aim error of about a quarter of a head, seeing\n"
         "                        only what the screen shows; from launch it plays every level)\n"
         "  --data-dir DIR        keep the save file, preferences and analytics in DIR\n"
         "  --content-dir DIR     read the game's levels, guns and texts from DIR (default:\n"
         "                        $SNIPER_CONTENT_DIR, else ../share/sniper/content beside the program)\n"
         "  --seed S              seed of the random generator (default 1)\n"
         "  --max-seconds T       stop after T seconds of unscaled game time, the clock that runs on\n"
         "                        while the game is paused or slowed down, in both modes (result: timeout;\n"
         "                        default: 180 for each level the run plays)\n"
         "  --setting KEY=VALUE   override a deployment setting of content/settings.json\n"
         "  --screenshot FILE[@SECONDS]  write a PNG of the frame shown at that game time\n"
         "                        (default: the first frame); may be given more than once\n"
         "  --screenshot FILE@camera=OBJECT  ... of the first frame drawn while the camera on\n"
         "                        OBJECT is on (the bullet camera: BulletCameraRig)\n"
         "  --graphics auto|high|low  shadows and smooth edges (high), neither (low), or high's picture\n"
         "                        with the 3D view's resolution lowered while frames come too slowly (auto);\n"
         "                        the \"graphics\" setting\n"
         "  --fullscreen          open the window full screen (F11 switches)\n"
         "  --window-size WxH     open the window at that size in points (default 1280x720)\n"
         "  --stats               print frame statistics on exit (frames, mean and 99th-percentile\n"
         "                        frame time in wall-clock ms, draw calls per frame in a window, fps)\n"
         "  --uncapped            in a window, no vsync and no cap at the target frame rate\n"
         "  --floor               in a window, draw only the floor of the picture, what the frame budget\n"
         "                        is measured against: the visible meshes in flat colour with the depth\n"
         "                        test (and the shadow pass on high graphics), no sky, effects or UI\n"
         "  --hero                open the hero rig's test scene in the window (look, zoom, effects)\n"
         "  --debug               place the debug components and their keys in the scenes (R reloads the\n"
         "                        scene, Space restarts a walking character's path or the mission-2\n"
         "                        enemy's, debug rays drawn)\n"
         "  --verbose             also print the log's information lines on the terminal (they always\n"
         "                        go to sniper.log in the data folder)\n"
         "  --record FILE         write the seed and every input the game reads, frame by frame, to FILE\n"
         "  --replay FILE         play a recorded run back from FILE, headless or in the window\n"
         "  --help                show this text\n"
         "  --version             show the version\n"
         "A headless run prints one JSON line with the level's result on exit; a failed level's line\n"
         "names the rule that failed it in \"cause\": " + causes + ".\n"
         "Exit codes: 0 complete, 1 failed, 2 timeout, 3 bad arguments, bad content or an unusable\n"
         "data folder or file, 4 a save or preferences write failed (the result line has \"saved\": false).\n";
}

// On success the error text is empty; on failure the options are nullopt, even if earlier
// arguments were good. A repeated option overwrites its earlier value, except that settings and
// screenshots add up in the order given. Help and version don't end the walk, so "--help --bogus"
// is still an error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  auto fail = [](std::string m) { return ParsedCommandLine{std::nullopt, std::move(m)}; };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop doesn't read
    // it again as an option. It returns false at the end of the list. The value isn't tested for
    // dashes: "--data-dir --debug" names a folder "--debug". The reference a still refers to the
    // option itself after i has moved.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--autoplay") {
      c.autoplay = AutoplayMode::Play;
    } else if (a == "--autoplay=blunder") {
      c.autoplay = AutoplayMode::Blunder;
    } else if (a == "--autoplay=idle") {
      c.autoplay = AutoplayMode::Idle;
    } else if (a == "--autoplay=human") {
      c.autoplay = AutoplayMode::Human;
    } else if (a.rfind("--autoplay=", 0) == 0) {
      // Reached only by forms the exact matches above didn't take. The prefix is 11 characters
      // long, so "--autoplay=fast" reports "fast".
      return fail("--autoplay: expected no value, =blunder, =idle or =human, not " + a.substr(11));
    } else if (a == "--debug") {
      c.debug = true;
    } else if (a == "--level") {
      long long n;
      // value(v) must come first: it fills v, and the short circuit keeps n from being read unless
      // ParseLong succeeded. The upper limit keeps the cast to int below in range.
      if (!value(v) || !ParseLong(v, n) || n < 0 || n > 10000) return fail("--level: expected a level number >= 0");
      c.level = static_cast<int>(n);
    } else if (a == "--max-levels") {
      long long n;
      if (!value(v) || !ParseLong(v, n) || n < 1 || n > 10000) return fail("--max-levels: expected a number of levels >= 1");
      c.maxLevels = static_cast<int>(n);
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir: expected a folder");
      c.dataDir = v;
    } else if (a == "--content-dir") {
      if (!value(v) || v.empty()) return fail("--content-dir: expected a folder");
      c.contentDir = v;
    } else if (a == "--seed") {
      long long n;
      // Parsed as a signed number, so the largest seed is 9223372036854775807; a larger one
      // overflows in strtoll and is refused.
      if (!value(v) || !ParseLong(v, n) || n < 0) return fail("--seed: expected a whole number >= 0");
      c.seed = static_cast<unsigned long long>(n);
    } else if (a == "--max-seconds") {
      double d;
      if (!value(v) || !ParseDouble(v, d) || d <= 0) return fail("--max-seconds: expected a number of seconds > 0");
      c.maxSeconds = d;
    } else if (a == "--setting") {
      // Only the presence of '=' is checked here; the pair is stored unsplit.
      if (!value(v) || v.find('=') == std::string::npos) return fail("--setting: expected KEY=VALUE");
      c.settings.push_back(v);
    } else if (a == "--screenshot") {
      std::optional<engine::ScreenshotRequest> shot;
      if (!value(v) || !(shot = engine::ParseScreenshotRequest(v)))
        return fail("--screenshot: expected FILE, FILE@SECONDS (seconds >= 0) or FILE@camera=OBJECT");
      c.screenshots.push_back(*shot);
    } else if (a == "--graphics") {
      if (!value(v) || !engine::GraphicsQualityNamed(v)) return fail("--graphics: expected auto, high or low");
      // Stored as an ordinary setting, so "--graphics high" and "--setting graphics=high" leave
      // the same entry. Only this form checks the name here.
      c.settings.push_back("graphics=" + v);
    } else if (a == "--fullscreen") {
      c.fullscreen = true;
    } else if (a == "--window-size") {
      long long w = 0, h = 0;
      // A missing value and a text without an x both end as npos, which the next test catches
      // before substr could use it.
      const size_t x = value(v) ? v.find('x') : std::string::npos;
      // "1280x720" splits at index 4 into 1280 and 720. "1280x" fails because its second half is
      // empty, and "800x600x2" because "600x2" isn't a whole number.
      if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) || w < 200 || h < 200 ||
          w > 16384 || h > 16384)
        return fail("--window-size: expected WIDTHxHEIGHT, each from 200 to 16384");
      c.windowSize = std::pair{static_cast<int>(w), static_cast<int>(h)};
    } else if (a == "--stats") {
      c.stats = true;
    } else if (a == "--uncapped") {
      c.uncapped = true;
    } else if (a == "--floor") {
      c.floor = true;
    } else if (a == "--hero") {
      c.hero = true;
    } else if (a == "--verbose") {
      c.verbose = true;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record: expected a file");
      c.recordFile = v;
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return fail("--replay: expected a file");
      c.replayFile = v;
    } else {
      return fail("unknown argument: " + a + " (see --help)");
    }
  }
  // Checked after the loop, so --level may come before or after --autoplay.
  if ((c.autoplay == AutoplayMode::Blunder || c.autoplay == AutoplayMode::Idle) && !c.level)
    return fail("--autoplay=blunder and --autoplay=idle need --level N");
  if (c.hero && (c.headless || c.level)) return fail("--hero opens its own scene in the window: not with --headless or --level");
  if (!c.recordFile.empty() && !c.replayFile.empty()) return fail("--record and --replay: one or the other");
  // Play and human are refused here as well as the two styles tested above: with a replay the
  // autoplay mode must be off.
  if (!c.replayFile.empty() && c.autoplay != AutoplayMode::Off)
    return fail("--replay plays the recorded inputs: not with --autoplay");
  return {c, ""};
}
