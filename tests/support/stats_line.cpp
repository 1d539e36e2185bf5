/*
 * Splits the matching line on spaces and skips words without "=".
 */
#include "tests/support/stats_line.h"

#include <sstream>

std::map<std::string, double> ReadStatsLine(const std::string& output) {
  std::map<std::string, double> figures;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("stats: ", 0) != 0) continue;
    std::istringstream words(line.substr(7));
    std::string word;
    while (words >> word) {
      const size_t equals = word.find('=');
      // "frames=120" stores 120 under "frames"; a repeated name keeps the last value, and stod
      // throws on text that is not a number.
      if (equals != std::string::npos) figures[word.substr(0, equals)] = std::stod(word.substr(equals + 1));
    }
    break;
  }
  return figures;
}
