// The program's command line:
//   sniper [--headless] [--level N] [--max-levels K] [--autoplay[=blunder|idle|human]] [--debug] [--data-dir DIR]
//          [--seed S] [--max-seconds T] [--setting KEY=VALUE]...
//          [--screenshot FILE[@SECONDS]]... [--fullscreen] [--window-size WxH] [--graphics auto|high|low] [--stats]
//          [--uncapped] [--floor] [--hero] [--verbose] [--record FILE | --replay FILE] [--content-dir DIR]
//          [--help] [--version]
// Parse() never exits; it returns the options or the message of what is wrong.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/render/screenshot_request.h"

enum class AutoplayMode { Off, Play, Blunder, Idle, Human };

struct CommandLine {
  bool headless = false;
  std::optional<int> level;
  // Levels played before the run ends; without it a headless run ends after
  // its first level and a window run goes on until it is closed.
  std::optional<int> maxLevels;
  AutoplayMode autoplay = AutoplayMode::Off;
  bool debug = false;
  std::string dataDir;
  std::string contentDir;  // read the game's content from here (empty: found beside the executable)
  unsigned long long seed = 1;
  std::optional<double> maxSeconds;
  std::vector<std::string> settings;
  std::vector<engine::ScreenshotRequest> screenshots;
  bool fullscreen = false;
  // The window's size in points; unset: the window's default.
  std::optional<std::pair<int, int>> windowSize;
  bool stats = false;
  bool uncapped = false;
  bool floor = false;  // in a window, draw only the floor of the picture (the frame budget's measure)
  bool hero = false;  // open the hero rig's test scene
  bool verbose = false;  // information lines of the log on the terminal too
  std::string recordFile;  // write the run's inputs to this replay file
  std::string replayFile;  // play the run back from this replay file
  bool help = false;
  bool version = false;
};

struct ParsedCommandLine {
  std::optional<CommandLine> options;
  std::string error;  // set when options is empty
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
std::string CommandLineHelp();
