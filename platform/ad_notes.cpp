/*
 * Appends a note's parts to one static line; starting another note before the first is written
 * wipes it.
 */
#include "platform/ad_notes.h"

#include <charconv>

#include "platform/engine/base/log.h"

namespace engine::ad_notes {

void Append(std::string& line, std::string_view part) { line += part; }

void Append(std::string& line, int number) {
  // A 32-bit int needs at most 11 characters, as in -2147483648.
  char digits[16];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

std::string& StartLine() {
  static std::string line = [] {
    std::string room;
    room.reserve(128);
    return room;
  }();
  line.assign("ads: ");
  return line;
}

void Write(const std::string& line) { Log::Info(line); }

}  // namespace engine::ad_notes
