// The "ads: ..." lines the ad services write to the information log. Each line
// is put together in one kept buffer, so a note allocates nothing once it has room.
#pragma once

#include <string>
#include <string_view>

namespace engine::ad_notes {

void Append(std::string& line, std::string_view part);
void Append(std::string& line, int number);
// The kept buffer, holding "ads: " and nothing after it.
std::string& StartLine();
void Write(const std::string& line);
inline const char* YesNo(bool b) { return b ? "yes" : "no"; }

template <class... Parts>
void Note(const Parts&... parts) {
  std::string& line = StartLine();
  (Append(line, parts), ...);
  Write(line);
}

}  // namespace engine::ad_notes
