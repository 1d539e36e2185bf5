/*
 * Turns the command line into a run: a parse error prints to stderr with the help text and exits
 * with 3, help and version exit with 0, and otherwise the game's result becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_session.h"
#include "build_version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  if (!parsed.options) {
    std::cerr << "sniper: " << parsed.error << "\n" << CommandLineHelp();
    return 3;
  }
  if (parsed.options->help) {
    std::cout << CommandLineHelp();
    return 0;
  }
  if (parsed.options->version) {
    std::cout << "sniper " << kBuildVersion << "\n";
    return 0;
  }
  return app::RunGame(*parsed.options, std::cout, std::cerr);
}
